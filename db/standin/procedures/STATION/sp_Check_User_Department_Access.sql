-- Whether a user (?1) with an enciphered access code (?2) may act for a station
-- (?3): an active nursing login whose own station is that station or every
-- station ('ALL'), or who was granted the station. One row with the user's
-- names when so; no row otherwise. Codes compare as the server compares them:
-- without regard to case or surrounding blanks.
SELECT p."LastName", p."FirstName", p."MiddleName"
FROM "PASSWORD.tbPassWordMain" p
WHERE trim(p."EmployeeID") = trim(?1) COLLATE NOCASE
  AND p."DepartmentID" = '16'
  AND trim(p."AccessCode") = trim(?2)
  AND coalesce(p."Status", 'A') = 'A'
  AND (trim(p."OriginalDepartment") = 'ALL' COLLATE NOCASE
       OR trim(p."OriginalDepartment") = trim(?3) COLLATE NOCASE
       OR EXISTS (SELECT 1
                  FROM "STATION.tbNurseStationRights" r
                  WHERE trim(r."EmployeeID") = trim(p."EmployeeID") COLLATE NOCASE
                    AND trim(r."StationID") = trim(?3) COLLATE NOCASE
                    AND coalesce(r."Status", 'A') = 'A'))
LIMIT 1;
