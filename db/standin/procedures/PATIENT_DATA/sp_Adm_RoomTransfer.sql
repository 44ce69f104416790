-- Moves the admission ?1 to the room ?2 at ?3, by ?4: the admission pays the rate
-- ?5 from then on (?7 = 1 while roomed in; ?6 is a flag the station always sends
-- as '0'). The room left is freed when nobody else admitted stays in it, the room
-- entered is occupied, and the move is added to the admission's room history.
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 1
WHERE "RoomID" = (SELECT "RoomID" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1)
  AND "RoomID" <> ?2
  AND NOT EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatient" p
                  WHERE p."RoomID" = "BUILD_FILE.tbCoRoom"."RoomID" AND p."DcrDate" IS NULL AND p."IDNum" <> ?1);
UPDATE "PATIENT_DATA.tbAdmRoomTransferSummary" SET "DateOut" = ?3, "TransferStatus" = 'TRANSFERRED'
WHERE "IDNum" = ?1 AND "DateOut" IS NULL;
INSERT INTO "PATIENT_DATA.tbAdmRoomTransferSummary" ("IDNum", "Sequence", "RoomID", "StationID", "DateIn", "DateOut", "TransferStatus")
SELECT ?1, coalesce((SELECT max("Sequence") FROM "PATIENT_DATA.tbAdmRoomTransferSummary" WHERE "IDNum" = ?1), 0) + 1,
       r."RoomID", r."StationID", ?3, NULL, 'CONFIRMED'
FROM "BUILD_FILE.tbCoRoom" r WHERE r."RoomID" = ?2;
UPDATE "PATIENT_DATA.tbPatient" SET "RoomID" = ?2, "RoomRate" = ?5, "RoomingIn" = coalesce(?7, 0)
WHERE "IDNum" = ?1;
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 2 WHERE "RoomID" = ?2;
