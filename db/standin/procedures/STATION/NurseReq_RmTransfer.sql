-- A station's request that the admitting office move the admission ?1 to the
-- room ?2 at ?3, made by ?4, at the rate ?5 (?6 a flag the station always sends as
-- '0', kept with it); pending ('P') until the admitting office acts on it.
INSERT INTO "STATION.tbRoomTransferRequest"
    ("IDNum", "HospNum", "OriginalRoomID", "DestinationRoomID", "StationID", "RequestDate", "UserID", "RecordStatus",
     "TransferDate", "RoomRate", "TransferFlag")
SELECT p."IDNum", p."HospNum", p."RoomID", ?2, r."StationID", strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?4, 'P',
       ?3, ?5, ?6
FROM "PATIENT_DATA.tbPatient" p
LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
WHERE p."IDNum" = ?1;
