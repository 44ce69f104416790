-- The stations an employee (?1) may work at: the own station of the nursing
-- login record and the further stations granted to the employee. Station ID
-- first, station name second. Employee IDs compare as the server compares
-- them: without regard to case or surrounding blanks.
SELECT s."StationID", s."Station"
FROM "BUILD_FILE.tbCoStation" s
WHERE s."StationID" IN (
        SELECT r."StationID"
        FROM "STATION.tbNurseStationRights" r
        WHERE trim(r."EmployeeID") = trim(?1) COLLATE NOCASE
          AND coalesce(r."Status", 'A') = 'A'
        UNION
        SELECT trim(p."OriginalDepartment")
        FROM "PASSWORD.tbPassWordMain" p
        WHERE trim(p."EmployeeID") = trim(?1) COLLATE NOCASE
          AND p."DepartmentID" = '16'
          AND p."OriginalDepartment" IS NOT NULL
          AND trim(p."OriginalDepartment") <> 'ALL' COLLATE NOCASE)
ORDER BY s."Station", s."StationID";
