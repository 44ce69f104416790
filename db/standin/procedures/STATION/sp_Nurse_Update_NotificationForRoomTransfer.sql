-- Confirms (?7 = 1) or revokes (?7 = 2) the room transfer ?6 of the admission ?2
-- (hospital number ?1) from room ?4 to room ?5, in the name of the validated
-- nurse ?3. A settled transfer ('C' confirmed, 'R' revoked) no longer waits at
-- the station; any other mode settles nothing.
UPDATE "PATIENT_DATA.tbRoom_Transfer_Communication"
SET "RecordStatus" = CASE ?7 WHEN 1 THEN 'C' ELSE 'R' END,
    "ConfirmedBy" = ?3,
    "ConfirmedDate" = datetime('now', 'localtime')
WHERE "TransNum" = ?6
  AND "IDNum" = ?2
  AND ?7 IN (1, 2)
  AND coalesce("RecordStatus", '') = '';
