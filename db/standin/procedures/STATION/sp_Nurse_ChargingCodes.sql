-- The departments whose items the station (?1) charges and requests for its
-- patients, in the station's own order: revenue code and name.
SELECT r."RevenueID", r."ItemName"
FROM "STATION.tbNurseChargingCodes" c
JOIN "BUILD_FILE.tbCoRevenueCode" r ON r."RevenueID" = c."RevenueID"
WHERE c."StationID" = ?1
ORDER BY c."SortOrder", r."RevenueID";
