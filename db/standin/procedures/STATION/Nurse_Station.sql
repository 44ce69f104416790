-- Every nursing station: station ID first, named "Station", and station name
-- second, named "Station Name" (the station menu shows them in this order; the
-- control panel reads them by name).
SELECT s."StationID" AS "Station", s."Station" AS "Station Name"
FROM "BUILD_FILE.tbCoStation" s
ORDER BY s."Station", s."StationID";
