-- A notification of room transfer from the station ?5 to the station ?7: the
-- patient ?1 (admission ?2) leaves the room ?4 for the room ?6 at the rate ?8,
-- sent by ?3. It waits (empty RecordStatus) until the receiving station confirms
-- or revokes it.
INSERT INTO "PATIENT_DATA.tbRoom_Transfer_Communication"
    ("IDNum", "HospNum", "OriginalRoomID", "DestinationRoomID", "TransDate", "RecordStatus", "UserID",
     "StationID", "DestinationStationID", "RoomRate")
VALUES (?2, ?1, ?4, ?6, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), '', ?3, ?5, ?7, ?8);
