-- Confirms (?7 = 1) or revokes (?7 = 2) the room transfer ?6 of the admission ?2
-- (hospital number ?1) from room ?4 to room ?5, in the name of the validated
-- nurse ?3. A settled transfer ('C' confirmed, 'R' revoked) no longer waits at
-- the station; any other mode settles nothing. A confirmation of a transfer
-- still waiting moves the patient as the admitting office's transfer does
-- (PATIENT_DATA..sp_Adm_RoomTransfer): at the notice's rate (the room's own
-- when none), recorded among the admission's transfers at the time of the
-- confirmation, the bed left freed and the bed entered taken. Each step of the
-- move asks that the transfer still waits, so the settling comes last.
INSERT INTO "PATIENT_DATA.tbAdmRoomTransfer" ("IDNum", "TransferDate", "OldRoomID", "RoomID", "RoomRate", "RoomingIn", "UserID")
SELECT t."IDNum", strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), p."RoomID", t."DestinationRoomID",
       nullif(t."RoomRate", 0), 0, ?3
FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = t."IDNum" AND p."DcrDate" IS NULL
WHERE t."TransNum" = ?6 AND t."IDNum" = ?2 AND ?7 = 1 AND coalesce(t."RecordStatus", '') = ''
  AND coalesce(p."RoomID", '') <> coalesce(t."DestinationRoomID", '');
-- The room left reads available again once the patient is out of it and a
-- bed is free (counted before the move: the patient is still in it).
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 1
WHERE "RoomID" = (SELECT p."RoomID" FROM "PATIENT_DATA.tbPatient" p WHERE p."IDNum" = ?2 AND p."DcrDate" IS NULL)
  AND "RoomStatusID" = 2
  AND "Capacity" > (SELECT count(*) - 1 FROM "PATIENT_DATA.tbPatient" p
                    WHERE p."RoomID" = "BUILD_FILE.tbCoRoom"."RoomID" AND p."DcrDate" IS NULL)
  AND EXISTS (SELECT 1 FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
              WHERE t."TransNum" = ?6 AND t."IDNum" = ?2 AND ?7 = 1 AND coalesce(t."RecordStatus", '') = ''
                AND coalesce(t."DestinationRoomID", '') <> "BUILD_FILE.tbCoRoom"."RoomID");
UPDATE "PATIENT_DATA.tbPatient"
SET "RoomID" = (SELECT t."DestinationRoomID" FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t WHERE t."TransNum" = ?6),
    "RoomRate" = (SELECT nullif(t."RoomRate", 0) FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t WHERE t."TransNum" = ?6),
    "RoomingIn" = 0
WHERE "IDNum" = ?2 AND "DcrDate" IS NULL
  AND EXISTS (SELECT 1 FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
              WHERE t."TransNum" = ?6 AND t."IDNum" = ?2 AND ?7 = 1 AND coalesce(t."RecordStatus", '') = '');
-- The room entered reads occupied once its beds are all taken.
UPDATE "BUILD_FILE.tbCoRoom" SET "RoomStatusID" = 2
WHERE "RoomID" = (SELECT t."DestinationRoomID" FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
                  WHERE t."TransNum" = ?6 AND t."IDNum" = ?2 AND ?7 = 1 AND coalesce(t."RecordStatus", '') = '')
  AND "Capacity" <= (SELECT count(*) FROM "PATIENT_DATA.tbPatient" p
                     WHERE p."RoomID" = "BUILD_FILE.tbCoRoom"."RoomID" AND p."DcrDate" IS NULL);
UPDATE "PATIENT_DATA.tbRoom_Transfer_Communication"
SET "RecordStatus" = CASE ?7 WHEN 1 THEN 'C' ELSE 'R' END,
    "ConfirmedBy" = ?3,
    "ConfirmedDate" = datetime('now', 'localtime')
WHERE "TransNum" = ?6
  AND "IDNum" = ?2
  AND ?7 IN (1, 2)
  AND coalesce("RecordStatus", '') = '';
