-- Nurse users of a station (?1) whose employee code, last name or first name
-- begins with the search text (?2; every user of the station when empty):
-- active nursing logins of that station, of every station ('ALL'), or granted
-- the station. Employee code first, name second, position third, by name.
SELECT p."EmployeeID" AS "Employee Code",
       coalesce(p."LastName", '') || ', ' || coalesce(p."FirstName", '') || ' ' || coalesce(p."MiddleName", '')
           AS "Employee Name",
       coalesce(p."Position", '') AS "Position"
FROM "PASSWORD.tbPassWordMain" p
WHERE p."DepartmentID" = '16'
  AND coalesce(p."Status", 'A') = 'A'
  AND (trim(p."OriginalDepartment") = 'ALL' COLLATE NOCASE
       OR trim(p."OriginalDepartment") = trim(?1) COLLATE NOCASE
       OR EXISTS (SELECT 1
                  FROM "STATION.tbNurseStationRights" r
                  WHERE trim(r."EmployeeID") = trim(p."EmployeeID") COLLATE NOCASE
                    AND trim(r."StationID") = trim(?1) COLLATE NOCASE
                    AND coalesce(r."Status", 'A') = 'A'))
  AND (trim(coalesce(?2, '')) = ''
       OR p."EmployeeID" LIKE trim(?2) || '%'
       OR p."LastName" LIKE trim(?2) || '%'
       OR p."FirstName" LIKE trim(?2) || '%')
ORDER BY p."LastName", p."FirstName", p."EmployeeID";
