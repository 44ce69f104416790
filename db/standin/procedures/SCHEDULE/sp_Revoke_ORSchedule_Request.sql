-- Revokes the waiting schedule request ?4 (its number) of admission ?1 for the
-- procedure ?2, in the name of the validated nurse ?3. A request the operating
-- room has confirmed, or one already revoked, stays as it is.
UPDATE "SCHEDULE.tbORScheduleRequest"
SET "Status" = 'R', "RevokedBy" = ?3, "RevokedDate" = datetime('now', 'localtime')
WHERE "IDNum" = ?1 AND coalesce("ProcedureID", '') = coalesce(?2, '') AND "RequestID" = CAST(?4 AS INTEGER)
  AND coalesce("Status", '') NOT IN ('C', 'R');
