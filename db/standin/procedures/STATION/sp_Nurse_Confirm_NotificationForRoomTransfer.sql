-- Hospital ZORV: the receiving station confirms, in the name of the validated
-- nurse ?3, the notification still pending that moves the admission ?2
-- (hospital number ?1) from room ?4 to room ?5. The move itself follows
-- through PATIENT_DATA..sp_Adm_RoomTransfer.
UPDATE "PATIENT_DATA.tbRoom_Transfer_Communication"
SET "RecordStatus" = 'C',
    "ConfirmedBy" = ?3,
    "ConfirmedDate" = datetime('now', 'localtime')
WHERE "IDNum" = ?2
  AND "OriginalRoomID" = ?4
  AND "DestinationRoomID" = ?5
  AND coalesce("RecordStatus", '') = '';
