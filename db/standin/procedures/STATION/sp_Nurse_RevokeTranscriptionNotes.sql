-- Revokes the pending transcription line of admission ?1, item ?2, under
-- assessment number ?3; a processed or revoked line stays as it is.
UPDATE "STATION.tbNurseTranscription"
SET "Status" = 'REVOKED', "RevokeDate" = datetime('now', 'localtime')
WHERE "IDNum" = trim(?1) AND "ItemID" = trim(?2) AND "AssessNum" = trim(?3) AND coalesce("Status", '') = '';
