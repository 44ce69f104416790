-- The room class of a room (?1): the letter of the rate column that prices its patients.
SELECT r."RoomClassID"
FROM "BUILD_FILE.tbCoRoom" r
WHERE r."RoomID" = ?1;
