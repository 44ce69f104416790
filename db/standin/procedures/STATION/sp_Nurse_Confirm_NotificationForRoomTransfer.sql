-- Hospital ZORV: the receiving station confirms, in the name of the validated
-- nurse ?3, the notification still pending that moves the admission ?2
-- (hospital number ?1) from room ?4 to room ?5. The move itself follows
-- through PATIENT_DATA..sp_Adm_RoomTransfer.
-- A confirmation into a room whose beds are all taken by other admitted
-- patients is refused before anything is written, naming the room, as the
-- other hospitals' confirmation refuses it: the notification keeps waiting.
SELECT raiserror('Room ' || r."RoomID" || ' has no vacant bed left. The room transfer was not confirmed: the patient stays in room '
                 || coalesce(p."RoomID", '') || ' and the transfer stays pending.' || char(13, 10, 13, 10)
                 || 'Please call Admitting department.')
FROM "PATIENT_DATA.tbPatient" p
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = ?5
WHERE p."IDNum" = ?2 AND p."DcrDate" IS NULL
  AND coalesce(p."RoomID", '') <> r."RoomID"
  AND EXISTS (SELECT 1 FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
              WHERE t."IDNum" = ?2 AND t."OriginalRoomID" = ?4 AND t."DestinationRoomID" = ?5
                AND coalesce(t."RecordStatus", '') = '')
  AND r."Capacity" <= (SELECT count(*) FROM "PATIENT_DATA.tbPatient" o
                       WHERE o."RoomID" = r."RoomID" AND o."DcrDate" IS NULL);
UPDATE "PATIENT_DATA.tbRoom_Transfer_Communication"
SET "RecordStatus" = 'C',
    "ConfirmedBy" = ?3,
    "ConfirmedDate" = datetime('now', 'localtime')
WHERE "IDNum" = ?2
  AND "OriginalRoomID" = ?4
  AND "DestinationRoomID" = ?5
  AND coalesce("RecordStatus", '') = '';
