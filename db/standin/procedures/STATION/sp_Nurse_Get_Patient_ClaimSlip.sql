-- The admissions of the station ?1 with bill claim slips not yet printed, one
-- row each, the admission number first: hospital number, patient, room and
-- how many slips wait.
SELECT s."IDNum" AS "Adm. #", p."HospNum" AS "Hosp. #",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       p."RoomID" AS "Room", count(*) AS "Slips"
FROM "BILLING.tbBillClaimSlip" s
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = s."IDNum"
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1 AND coalesce(s."status", '') <> 'P'
GROUP BY s."IDNum", p."HospNum", m."LastName", m."FirstName", m."MiddleName", p."RoomID"
ORDER BY min(s."TransDate"), s."IDNum";
