-- The level-of-care entries of the admission ?1, newest first: the entry's
-- date as mm/dd/yyyy text, the shift, the level, the name of the nurse who
-- wrote it (the user ID when the employee is unknown) and when it was
-- written.
SELECT ts_convert(L."Transdate", 101, 10) AS "Date",
       coalesce(L."Shift", '') AS "Shift",
       coalesce(L."LevelOfCare", '') AS "Level",
       trim(coalesce(E."LastName" || ', ' || E."FirstName", L."NurseID", '')) AS "Nurse",
       L."StampDate" AS "Transdate"
FROM "STATION.TBNURSELOC" L
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" E ON E."EmployeeID" = L."NurseID"
WHERE L."IDNum" = ?1
ORDER BY L."Transdate" DESC, L."StampDate" DESC;
