-- The station ?1's patients by the state of their laboratory results: ?2 '1'
-- those the station has not yet acknowledged as received, '2' those it has.
-- Columns, in the order the release windows show them: hospital number,
-- admission number, patient, the result's laboratory identifier (request
-- number), the exam, the room, and three the windows keep hidden: when the
-- laboratory left the result, who received it, and the result's key that the
-- acknowledgement is given back.
SELECT n."HospNum", n."IDNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       n."RefNum" AS "LabID", n."Description" AS "LabExam", p."RoomID",
       n."NoticeDate", n."AcknowledgedBy", n."RefNum" AS "ResultKey"
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'LR'
  AND ((coalesce(?2, '1') = '1' AND n."AcknowledgedDate" IS NULL)
    OR (?2 = '2' AND n."AcknowledgedDate" IS NOT NULL))
ORDER BY n."NoticeDate", n."IDNum";
