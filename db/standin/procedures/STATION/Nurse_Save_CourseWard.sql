-- The course in the ward ?2 of the admission ?1, written by the nurse ?3.
INSERT INTO "STATION.TBCOURSEWARD" ("IDNum") SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM "STATION.TBCOURSEWARD" WHERE "IDNum" = ?1);
UPDATE "STATION.TBCOURSEWARD" SET "Action" = ?2, "UserID" = ?3, "TransDate" = datetime('now', 'localtime') WHERE "IDNum" = ?1;
