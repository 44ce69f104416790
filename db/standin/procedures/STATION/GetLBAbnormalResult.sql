-- The laboratory results with panic values of the station ?1 that no nurse
-- has seen yet (the result viewer records the viewing of a panic value in
-- the laboratory's view history): hospital and admission numbers, the
-- patient's names, the charge slip, the exam, the panic value, the result
-- with its unit and date, and last the request number.
SELECT n."HospNum", n."IDNum", m."LastName", m."FirstName", m."MiddleName",
       (SELECT l."ChargeSlip" FROM "LABORATORY.TBLABLOGBOOK" l WHERE l."RequestNum" = n."RefNum" LIMIT 1) AS "RefNum",
       coalesce((SELECT r."TestName" FROM "LABORATORY.tbLabResults" r
                 WHERE r."RequestNum" = n."RefNum" AND r."Flag" IS NOT NULL ORDER BY r."ResultID" DESC LIMIT 1),
                n."Description") AS "Exam",
       n."Description" AS "PanicValue",
       (SELECT r."Result" FROM "LABORATORY.tbLabResults" r
        WHERE r."RequestNum" = n."RefNum" AND r."Flag" IS NOT NULL ORDER BY r."ResultID" DESC LIMIT 1) AS "Result",
       (SELECT r."Unit" FROM "LABORATORY.tbLabResults" r
        WHERE r."RequestNum" = n."RefNum" AND r."Flag" IS NOT NULL ORDER BY r."ResultID" DESC LIMIT 1) AS "Unit",
       coalesce((SELECT r."ResultDate" FROM "LABORATORY.tbLabResults" r
                 WHERE r."RequestNum" = n."RefNum" AND r."Flag" IS NOT NULL ORDER BY r."ResultID" DESC LIMIT 1),
                n."NoticeDate") AS "ResultDate",
       n."RefNum" AS "RequestNum"
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'PV' AND n."AcknowledgedDate" IS NULL
  AND NOT EXISTS (SELECT 1 FROM "STATION.TBVIEWRESULTHISTORY" h
                  WHERE h."RequestNum" = n."RefNum" AND h."ViewKind" = 'Panic value')
ORDER BY n."NoticeDate";
