-- The code blue log of the admission ?1, newest event first: the station's
-- name (its code when the station is unknown), the room, when the event was
-- attended, the remarks, the name of the nurse who entered it (the user ID
-- when the employee is unknown), when it was entered, and the row's number.
SELECT coalesce(S."Station", C."StationID", '') AS "Station",
       coalesce(C."RoomID", '') AS "RoomID",
       C."EventDate" AS "EventDate",
       coalesce(C."Remarks", '') AS "Remarks",
       trim(coalesce(E."LastName" || ', ' || E."FirstName", C."UserID", '')) AS "EnteredBy",
       C."DateLogged" AS "DateLogged",
       C."SequenceNo" AS "SequenceNo"
FROM "STATION.tbNurseCodeBlue" C
LEFT OUTER JOIN "BUILD_FILE.tbCoStation" S ON S."StationID" = C."StationID"
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" E ON E."EmployeeID" = C."UserID"
WHERE C."IDNum" = ?1
ORDER BY C."EventDate" DESC, C."SequenceNo" DESC;
