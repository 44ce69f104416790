-- Moves the admission ?1 to the room ?2 at ?3, by ?4: the admission pays the rate
-- ?5 from then on (the room's own rate when 0 or none; ?7 = 1 while roomed in;
-- ?6 is a flag the station always sends as '0'). The room left is freed when
-- nobody else admitted stays in it, the room entered is occupied, and the move
-- is recorded among the admission's transfers.
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 1
WHERE "RoomID" = (SELECT "RoomID" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1)
  AND "RoomID" <> ?2
  AND NOT EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatient" p
                  WHERE p."RoomID" = "BUILD_FILE.tbCoRoom"."RoomID" AND p."DcrDate" IS NULL AND p."IDNum" <> ?1);
INSERT INTO "PATIENT_DATA.tbAdmRoomTransfer" ("IDNum", "TransferDate", "OldRoomID", "RoomID", "RoomRate", "RoomingIn", "UserID")
SELECT ?1, ?3, p."RoomID", ?2, nullif(?5, 0), coalesce(?7, 0), ?4
FROM "PATIENT_DATA.tbPatient" p WHERE p."IDNum" = ?1;
UPDATE "PATIENT_DATA.tbPatient" SET "RoomID" = ?2, "RoomRate" = nullif(?5, 0), "RoomingIn" = coalesce(?7, 0)
WHERE "IDNum" = ?1;
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 2 WHERE "RoomID" = ?2;
