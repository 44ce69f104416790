-- Revokes the pending notification of admission ?1; one the unit has already
-- acted on, or revoked, stays as it is.
UPDATE "HEMODIALYSIS.tbHemo_Communication"
SET "RecordStatus" = 'R', "RevokedDate" = datetime('now', 'localtime')
WHERE "IdNum" = ?1 AND coalesce("RecordStatus", '') = '';
