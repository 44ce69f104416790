-- The notes of the admission ?1, oldest first: date and time, shift, the
-- name and employee ID of the nurse who wrote it, and its number.
SELECT N."Transdate" AS "Transdate", N."Dayshift" AS "Dayshift",
       trim(coalesce(E."LastName" || ', ' || E."FirstName", N."UserID", '')) AS "EnteredBy",
       N."UserID" AS "UserID", N."TransNum" AS "TransNum"
FROM "STATION.tbNurseNotes" N
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" E ON E."EmployeeID" = N."UserID"
WHERE N."IDNum" = ?1
ORDER BY N."Transdate", N."TransNum";
