-- Stages one WC printout in place of the printing user's (?18) earlier one
-- for the admission (?8): the 20 values in the order the printout takes them.
DELETE FROM "RADIOLOGY.tbMRIWCResultPrint" WHERE "Department" = 'WC' AND "UserID" = ?18 AND "AdmNum" = ?8;
INSERT INTO "RADIOLOGY.tbMRIWCResultPrint" ("Department", "PatientName", "HospNum", "AttendingDr", "ExamName",
    "CivilStatus", "Age", "Sex", "AdmNum", "CTNum", "RoomID", "TransDate", "Interpretation", "Radiologist", "Address",
    "TelNum", "XrayNum", "ControlNum", "UserID", "RadCode2", "Remarks")
VALUES ('WC', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20);
