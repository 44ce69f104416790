-- Records the patient problem ?3 for the admission ?1 (hospital number ?2), by
-- the nurse ?4, starting now: a problem the admission already has starts again
-- (it becomes the latest) instead of being listed twice. The problem keeps the
-- code table's separate-claim mark.
UPDATE "STATION.tbPatientProblem"
SET "StartDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), "UserID" = ?4
WHERE "IDNum" = ?1 AND "PPCODE" = ?3;
INSERT INTO "STATION.tbPatientProblem" ("IDNum", "PPCODE", "StartDate", "UserID", "AllowSeparateClaim")
SELECT ?1, ?3, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?4,
       coalesce((SELECT "AllowSeparateClaim" FROM "BUILD_FILE.tbPatientProblem" WHERE "PPCODE" = ?3), '0')
WHERE length(coalesce(?2, '')) >= 0
  AND NOT EXISTS (SELECT 1 FROM "STATION.tbPatientProblem" WHERE "IDNum" = ?1 AND "PPCODE" = ?3);
