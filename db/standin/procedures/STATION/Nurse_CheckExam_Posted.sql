-- The same exam or item (?2) of the same department (?3) processed or posted today,
-- by the server's clock, for the admission (?1): requests the departments processed,
-- charges on the bill and medicines or supplies charged from a stock card. The latest
-- first; counter-lines of revoked charges are no postings.
SELECT "ProcessDate", "RequestNum" FROM (
    SELECT l."ProcessDate" AS "ProcessDate", l."RequestNum" AS "RequestNum"
    FROM "STATION.tbNurseLogBook" l
    WHERE l."IDNum" = ?1 AND l."ItemID" = ?2 AND l."RevenueID" = ?3
      AND l."RecordStatus" = 'X'
      AND date(l."ProcessDate") = date('now', 'localtime')
    UNION ALL
    SELECT b."TransDate", b."RefNum"
    FROM "BILLING.tbBillDailyBill" b
    WHERE b."IDNum" = ?1 AND b."ItemID" = ?2 AND b."RevenueID" = ?3 AND b."Amount" > 0
      AND date(b."TransDate") = date('now', 'localtime')
    UNION ALL
    SELECT s."TransDate", s."RefNum"
    FROM "INVENTORY.tbInvStockcard" s
    WHERE s."IDNum" = ?1 AND s."ItemID" = ?2 AND s."RevenueID" = ?3 AND s."Quantity" < 0
      AND coalesce(s."TransactionType", '') <> 'D'
      AND date(s."TransDate") = date('now', 'localtime')
)
ORDER BY "ProcessDate" DESC;
