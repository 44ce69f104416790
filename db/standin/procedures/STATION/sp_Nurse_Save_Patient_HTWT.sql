-- The height ?2 (cm) and weight ?3 (kg) of the admission ?1, on its history
-- row (made when the admission has none yet).
INSERT INTO "PATIENT_DATA.tbPatientHistory" ("IDNum", "HospNum")
SELECT P."IDNum", P."HospNum" FROM "PATIENT_DATA.tbPatient" P
WHERE P."IDNum" = ?1
  AND NOT EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatientHistory" H WHERE H."IDNum" = ?1);
UPDATE "PATIENT_DATA.tbPatientHistory" SET "Height" = ?2, "Weight" = ?3 WHERE "IDNum" = ?1;
