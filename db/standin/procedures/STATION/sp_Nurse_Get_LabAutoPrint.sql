-- The verified laboratory results of the station ?1 that the station has not
-- printed yet: one row per result the laboratory left for the ward (a
-- verified-result notice whose request is in the laboratory's logbook).
-- Columns, in the order the batch print reads them: patient, exam, result
-- date and time, charge slip, request number, admission number.
SELECT trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       coalesce((SELECT r."ExamName" FROM "LABORATORY.tbLabResults" r WHERE r."RequestNum" = n."RefNum"
                 ORDER BY r."ResultID" LIMIT 1), n."Description") AS "Exam Name",
       coalesce((SELECT r."ResultDate" FROM "LABORATORY.tbLabResults" r WHERE r."RequestNum" = n."RefNum"
                 ORDER BY r."ResultID" LIMIT 1), n."NoticeDate") AS "Result Date",
       l."ChargeSlip" AS "Charge Slip",
       n."RefNum" AS "Request No.",
       n."IDNum" AS "Adm. No."
FROM "STATION.tbNurseStationNotice" n
JOIN "LABORATORY.TBLABLOGBOOK" l ON l."RequestNum" = n."RefNum"
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = coalesce(p."HospNum", n."HospNum")
WHERE n."StationID" = ?1 AND n."NoticeType" = 'AP' AND n."AcknowledgedDate" IS NULL
ORDER BY n."NoticeDate", n."RefNum";
