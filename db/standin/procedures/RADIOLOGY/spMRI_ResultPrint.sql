-- Stages one MRI printout in place of the printing user's (?18) earlier one:
-- the 20 values in the order the printout takes them. The printout reads the
-- user's staged MRI result alone (a past admission's viewer hands it no
-- admission number), so whatever the user staged before goes, whichever
-- admission it was of.
DELETE FROM "RADIOLOGY.tbMRIWCResultPrint" WHERE "Department" = 'MRI' AND "UserID" = ?18;
INSERT INTO "RADIOLOGY.tbMRIWCResultPrint" ("Department", "PatientName", "HospNum", "AttendingDr", "ExamName",
    "CivilStatus", "Age", "Sex", "AdmNum", "CTNum", "RoomID", "TransDate", "Interpretation", "Radiologist", "Address",
    "TelNum", "XrayNum", "ControlNum", "UserID", "RadCode2", "Remarks")
VALUES ('MRI', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20);
