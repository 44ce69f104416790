-- A doctor's (?1) fee in a rate class (?2).
SELECT r."Amount"
FROM "BUILD_FILE.tbCoDoctorRate" r
WHERE r."DoctorID" = ?1 AND r."RoomClassID" = ?2;
