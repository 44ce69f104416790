-- The housekeeping status of every room of the ZORV demo, as the room status
-- board shows it: 309 closed, 311 defective, 306 and 407 for cleaning, the
-- rest cleaned.
INSERT INTO "HOUSEKEEPING.tbHouseKeeping" ("RoomID", "Status", "DateModi", "UpdateBy")
SELECT "RoomID",
       CASE "RoomID" WHEN '309' THEN '0' WHEN '311' THEN '2' WHEN '306' THEN '' WHEN '407' THEN '' ELSE '1' END,
       '2026-12-12 07:30:00', 'HK0012'
FROM "BUILD_FILE.tbCoRoom";
