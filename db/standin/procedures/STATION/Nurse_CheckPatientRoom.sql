-- Whether the patient (admission ?1, hospital number ?2) has left the room ?3 the
-- station shows: the room and station the admission is in now, or no row.
SELECT p."RoomID", r."StationID"
FROM "PATIENT_DATA.tbPatient" p
LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
WHERE p."IDNum" = ?1 AND p."HospNum" = ?2 AND coalesce(p."RoomID", '') <> coalesce(?3, '');
