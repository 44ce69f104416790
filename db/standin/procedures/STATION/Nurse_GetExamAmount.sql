-- The price of an exam (?3) of a department (?1) in a room class (?2), as the
-- request tab charges it: the class's rate; for an HMO patient the HMO price
-- list's rate, either of the room's class (the class followed by "S") or, for
-- the one HMO class "H", the list's lowest rate of the exam. No row when the
-- department has no price for the exam in the class.
SELECT r."Rate" AS "Amount"
FROM "BUILD_FILE.tbCoRateByClass" r
WHERE r."RevenueID" = ?1 AND r."ItemID" = ?3 AND r."RoomClassID" = ?2
UNION ALL
SELECT r."HMORate" AS "Amount"
FROM "BUILD_FILE.tbCoRateByClass" r
WHERE r."RevenueID" = ?1 AND r."ItemID" = ?3 AND length(?2) = 2 AND substr(?2, 2, 1) = 'S'
  AND r."RoomClassID" = substr(?2, 1, 1)
UNION ALL
SELECT min(r."HMORate") AS "Amount"
FROM "BUILD_FILE.tbCoRateByClass" r
WHERE r."RevenueID" = ?1 AND r."ItemID" = ?3 AND ?2 = 'H'
HAVING count(*) > 0;
