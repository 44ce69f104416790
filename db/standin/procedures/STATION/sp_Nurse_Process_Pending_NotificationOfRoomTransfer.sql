-- The room transfers between two stations that wait to be settled: with ?2 = 1
-- (or none) those coming to the station ?1 from other stations, with any other
-- ?2 those the station sent to other stations. Columns by position: patient,
-- hospital number, admission number, request date, room left, room entered,
-- room rate, (unused), station left, station entered, transfer number.
SELECT trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient",
       t."HospNum", t."IDNum", t."TransDate" AS "RequestDate",
       t."OriginalRoomID" AS "FromRoom", t."DestinationRoomID" AS "ToRoom",
       rt."RoomRate", NULL AS "WithMR",
       rf."StationID" AS "FromStation", rt."StationID" AS "ToStation",
       t."TransNum"
FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
JOIN "BUILD_FILE.tbCoRoom" rf ON rf."RoomID" = t."OriginalRoomID"
JOIN "BUILD_FILE.tbCoRoom" rt ON rt."RoomID" = t."DestinationRoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = t."HospNum"
WHERE coalesce(t."RecordStatus", '') = ''
  AND rf."StationID" <> rt."StationID"
  AND ((coalesce(?2, 1) = 1 AND rt."StationID" = ?1) OR (coalesce(?2, 1) <> 1 AND rf."StationID" = ?1))
ORDER BY t."TransDate";
