-- A row when the item (?1) is on the national formulary.
SELECT m."ItemID"
FROM "INVENTORY.tbInvMaster" m
WHERE m."ItemID" = ?1 AND m."PNF" = 1;
