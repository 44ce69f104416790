-- The current total of one posted charge: an admission (?1), item (?2), charge slip
-- (?3) and department (?4), its counter-lines included. No row when nothing was posted.
SELECT "Amount" FROM (
    SELECT sum(c."Amount") AS "Amount", count(*) AS "Lines"
    FROM (
        SELECT s."Amount" AS "Amount"
        FROM "INVENTORY.tbInvStockcard" s
        WHERE s."IDNum" = ?1 AND s."ItemID" = ?2 AND s."RefNum" = ?3 AND s."RevenueID" = ?4 AND s."Kind" IS NOT NULL
        UNION ALL
        SELECT b."Amount"
        FROM "BILLING.tbBillDailyBill" b
        WHERE b."IDNum" = ?1 AND b."ItemID" = ?2 AND b."RefNum" = ?3 AND b."RevenueID" = ?4
    ) c
) t
WHERE t."Lines" > 0;
