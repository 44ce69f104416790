-- The cath-lab schedule requests of the station ?1 that the cath lab confirmed.
-- Columns: admission number, hospital number, patient, room, what it is about,
-- reference number, when it was left for the station.
SELECT n."IDNum", n."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       p."RoomID", n."Description", n."RefNum", n."NoticeDate"
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'CL' AND n."AcknowledgedDate" IS NULL
ORDER BY n."NoticeDate";
