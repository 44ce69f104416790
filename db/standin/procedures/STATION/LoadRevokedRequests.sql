-- The requests of the station ?1 that a department revoked and the station has not
-- acknowledged. ?2 is 1 when the patient list only asks whether there are any, 0
-- for the list itself, so the poll gets one row at most.
-- Columns: admission number, hospital number, patient, room, what it is about,
-- reference number, when it was left for the station.
SELECT n."IDNum", n."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       p."RoomID", n."Description", n."RefNum", n."NoticeDate"
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'RR' AND n."AcknowledgedDate" IS NULL
ORDER BY n."NoticeDate"
LIMIT CASE WHEN CAST(?2 AS INTEGER) = 1 THEN 1 ELSE -1 END;
