-- Enters the admitting diagnosis ?3 and the chief complaint ?4 of the admission
-- (or out-patient visit) ?1, with its diet code ?2, which stays the diet on file
-- (an empty code leaves the diet as it is). An admission without a history row
-- gets one.
INSERT INTO "PATIENT_DATA.tbPatientHistory" ("IDNum", "HospNum")
SELECT P."IDNum", P."HospNum" FROM "PATIENT_DATA.tbPatient" P
WHERE P."IDNum" = ?1
  AND NOT EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatientHistory" H WHERE H."IDNum" = ?1);
UPDATE "PATIENT_DATA.tbPatientHistory"
SET "ADMDiagnosis" = ?3, "ChiefComplaint" = ?4
WHERE "IDNum" = ?1;
UPDATE "PATIENT_DATA.tbOutPatientHistory"
SET "ADMDiagnosis" = ?3, "ChiefComplaint" = ?4
WHERE "IDNum" = ?1;
UPDATE "PATIENT_DATA.tbPatient2"
SET "DietID" = ?2
WHERE "IDNum" = ?1
  AND trim(coalesce(?2, '')) <> '';
