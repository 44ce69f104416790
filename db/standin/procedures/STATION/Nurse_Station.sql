-- Every nursing station: station ID first, station name second (the station
-- menu shows them in this order).
SELECT s."StationID", s."Station"
FROM "BUILD_FILE.tbCoStation" s
ORDER BY s."Station", s."StationID";
