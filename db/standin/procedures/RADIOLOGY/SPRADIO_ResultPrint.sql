-- Stages one x-ray, CT or ultrasound printout: the 24 values in the order the
-- printout takes them (?8 the admission, ?18 the printing user).
INSERT INTO "RADIOLOGY.tbRadioResult" ("PatientName", "HospNum", "AttendingDr", "ExamName", "CivilStatus", "Age", "Sex",
    "AdmNum", "XrayNum", "RoomID", "TransDate", "Interpretation", "Radiologist", "Address", "TelNum", "FilmNum",
    "ControlNum", "UserID", "Radiologist2", "Remarks", "Reserved", "RadCode", "Radiologist3", "Radiologist4")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24);
