-- Whether item ?1 is tagged high alert and whether it is kept refrigerated;
-- no row for an unknown item.
SELECT coalesce("HighAlert", 0) AS "HighAlert", coalesce("Refrigerated", 0) AS "Refrigerated"
FROM "INVENTORY.tbInvMaster" WHERE "ItemID" = trim(?1);
