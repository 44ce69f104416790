-- A row when the item (?1) is an antibiotic.
SELECT m."ItemID"
FROM "INVENTORY.tbInvMaster" m
WHERE m."ItemID" = ?1 AND m."IsAntibiotic" = 1;
