-- Hospital ZORV: revokes, in the name of the validated nurse ?3, the
-- notification still pending that would move the admission ?2 (hospital number
-- ?1) from room ?4 to room ?5. The patient stays in the room.
UPDATE "PATIENT_DATA.tbRoom_Transfer_Communication"
SET "RecordStatus" = 'R',
    "ConfirmedBy" = ?3,
    "ConfirmedDate" = datetime('now', 'localtime')
WHERE "IDNum" = ?2
  AND "OriginalRoomID" = ?4
  AND "DestinationRoomID" = ?5
  AND coalesce("RecordStatus", '') = '';
