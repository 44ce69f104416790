-- The quantity of an item (?2) on hand at a location (?1): the sum of its stock-card
-- entries there. No row when the location has never stocked it.
SELECT s."ItemID", sum(s."Quantity") AS "OnHand"
FROM "INVENTORY.tbInvStockcard" s
WHERE s."LocationID" = ?1 AND s."ItemID" = ?2
GROUP BY s."ItemID";
