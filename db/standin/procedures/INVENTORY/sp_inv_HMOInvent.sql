-- The HMO price of an item (?2) at an inventory location (?1).
SELECT h."HMOMarkUp"
FROM "INVENTORY.tbInvHMOInvent" h
WHERE h."LocationID" = ?1 AND h."ItemID" = ?2;
