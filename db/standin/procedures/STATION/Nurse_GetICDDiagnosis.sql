-- The coded final diagnoses stored for the admission ?1, in their order: the ICD
-- code first (the case-rate order reads the rest from the case-rate tables).
SELECT d."DIAGNOSISID" AS "ICD"
FROM "PATIENT_DATA.TBPATIENTDIAGNOSIS" d
WHERE d."IDNUM" = ?1 AND coalesce(d."DIAGNOSISID", '') <> ''
ORDER BY d."ORDERNUMBER", d.rowid;
