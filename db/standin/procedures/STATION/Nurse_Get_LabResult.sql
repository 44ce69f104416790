-- The station ?1's patients whose laboratory results wait to be marked received.
-- ?2 is '1' for those not yet received; any other value lists the received too.
-- Columns: admission number, hospital number, patient, room, what it is about,
-- reference number, when it was left for the station.
SELECT n."IDNum", n."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       p."RoomID", n."Description", n."RefNum", n."NoticeDate"
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'LR'
  AND (coalesce(?2, '1') <> '1' OR n."AcknowledgedDate" IS NULL)
ORDER BY n."NoticeDate";
