-- The company price of item ?1 of class ?2 ("20" medicines, "21" supplies);
-- no row when the item has none.
SELECT "CompanyPrice" FROM "INVENTORY.tbInvCompanyPrice" WHERE "ItemID" = trim(?1) AND "ClassCode" = ?2;
