-- The patients admitted to a station (?1) during the last 24 hours, newest first:
-- admission number, hospital number, patient, admission date and room.
SELECT p."IDNum" AS "Adm#",
       p."HospNum" AS "Hosp#",
       coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')
           AS "Patient",
       p."AdmDate" AS "Admission Date",
       p."RoomID" AS "Room#"
FROM "BUILD_FILE.tbCoRoom" r
JOIN "PATIENT_DATA.tbPatient" p ON p."RoomID" = r."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = trim(?1)
  AND p."DcrDate" IS NULL
  AND julianday(p."AdmDate") >= julianday('now', 'localtime', '-1 day')
ORDER BY p."AdmDate" DESC, p."IDNum";
