-- The bill lines of the inpatient account ?1, narrowed to the reference ?2
-- when one is given: what each was charged to, its amount, the issuing
-- location, debit or credit, ledger group and blood-bank flag, oldest first.
SELECT b."RefNum", b."TransDate", b."RevenueID", b."ItemID", b."LocationID", b."Quantity", b."Amount",
       b."DrCr", b."LGRP", b."hemorequest"
FROM "BILLING.tbBillDailyBill" b
WHERE b."IDNum" = ?1 AND (coalesce(?2, '') = '' OR b."RefNum" = ?2)
ORDER BY b."TransDate", b."RefNum";
