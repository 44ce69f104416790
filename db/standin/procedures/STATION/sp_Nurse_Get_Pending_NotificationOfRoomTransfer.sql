-- The notifications of room transfer that the station ?1 sent and that still wait
-- for the receiving station, oldest first.
SELECT t."TransNum", t."IDNum", t."HospNum", t."OriginalRoomID" AS "FromRoom", t."DestinationRoomID" AS "ToRoom",
       t."DestinationStationID" AS "ToStation", t."TransDate", t."UserID"
FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
WHERE coalesce(t."RecordStatus", '') = '' AND t."StationID" = ?1
ORDER BY t."TransDate";
