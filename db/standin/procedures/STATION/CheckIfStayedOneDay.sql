-- A row when the admission (?1) has lasted 24 hours by the server's clock.
SELECT p."IDNum", p."AdmDate"
FROM "PATIENT_DATA.tbPatient" p
WHERE p."IDNum" = ?1
  AND p."AdmDate" IS NOT NULL
  AND julianday('now', 'localtime') - julianday(p."AdmDate") >= 1;
