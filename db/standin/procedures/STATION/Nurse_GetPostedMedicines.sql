-- The medicines posted to the admission ?1 from the pharmacy's stock card,
-- oldest first.
SELECT S."TransDate", S."ItemID", M."Description", S."Quantity"
FROM "INVENTORY.tbInvStockcard" S
LEFT OUTER JOIN "INVENTORY.tbInvMaster" M ON M."ItemID" = S."ItemID"
WHERE S."IDNum" = ?1
ORDER BY S."TransDate";
