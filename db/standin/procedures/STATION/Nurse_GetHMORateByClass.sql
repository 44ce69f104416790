-- The HMO rate of an item (?2) of a revenue code (?1) in a room class (?3).
SELECT r."HMORate"
FROM "BUILD_FILE.tbCoRateByClass" r
WHERE r."RevenueID" = ?1 AND r."ItemID" = ?2 AND r."RoomClassID" = ?3;
