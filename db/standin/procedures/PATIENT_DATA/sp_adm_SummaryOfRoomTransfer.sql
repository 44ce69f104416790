-- Stages the rooms the admission ?1 went through, in order: the room it was
-- admitted to, then each transfer the admitting office recorded (confirmed,
-- revoked or still pending), each room's stay ending when the next began.
DELETE FROM "PATIENT_DATA.tbAdmRoomTransferSummary" WHERE "IDNum" = ?1;
INSERT INTO "PATIENT_DATA.tbAdmRoomTransferSummary"
    ("IDNum", "Sequence", "RoomID", "StationID", "DateIn", "DateOut", "TransferStatus")
SELECT s."IDNum", s."Sequence", s."RoomID", r."StationID", s."DateIn",
       (SELECT min(t2."TransDate") FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t2
        WHERE t2."IDNum" = s."IDNum" AND t2."TransDate" > s."DateIn"),
       s."TransferStatus"
FROM (
    SELECT p."IDNum", 0 AS "Sequence",
           coalesce((SELECT t."OriginalRoomID" FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t
                     WHERE t."IDNum" = p."IDNum" ORDER BY t."TransDate" LIMIT 1), p."RoomID") AS "RoomID",
           p."AdmDate" AS "DateIn", 'ADMITTED' AS "TransferStatus"
    FROM "PATIENT_DATA.tbPatient" p WHERE p."IDNum" = ?1
    UNION ALL
    SELECT t."IDNum", (SELECT count(*) FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t3
                       WHERE t3."IDNum" = t."IDNum" AND t3."TransDate" <= t."TransDate"),
           t."DestinationRoomID", t."TransDate",
           CASE coalesce(t."RecordStatus", '') WHEN '' THEN 'PENDING' WHEN 'R' THEN 'REVOKED' ELSE 'CONFIRMED' END
    FROM "PATIENT_DATA.tbRoom_Transfer_Communication" t WHERE t."IDNum" = ?1
) s
LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = s."RoomID";
