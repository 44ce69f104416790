-- The bill lines of the outpatient account ?2, narrowed to the reference ?1
-- when one is given, with the same columns as the inpatient search, oldest
-- first.
SELECT b."RefNum", b."TransDate", b."RevenueID", b."ItemID", b."LocationID", b."Quantity", b."Amount",
       b."DrCr", b."LGRP", b."hemorequest"
FROM "BILLING.tbBillDailyBill" b
WHERE b."IDNum" = ?2 AND (coalesce(?1, '') = '' OR b."RefNum" = ?1)
ORDER BY b."TransDate", b."RefNum";
