-- The notifications of room transfer that the station ?1 sent and that still wait
-- for the receiving station, oldest first: patient, hospital and admission
-- numbers, when it was sent, the rooms left and entered, the rate of the room
-- entered and whether the chart goes along (the stations keep none here).
SELECT trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient",
       t."HospNum", t."IDNum" AS "IdNum", t."TransDate" AS "Requestdate",
       t."OriginalRoomID" AS "From Room", t."DestinationRoomID" AS "To Room",
       coalesce(t."RoomRate", r."RoomRate") AS "Room Rate", NULL AS "WithMR"
FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = t."HospNum"
LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = t."DestinationRoomID"
WHERE coalesce(t."RecordStatus", '') = '' AND t."StationID" = ?1
ORDER BY t."TransDate";
