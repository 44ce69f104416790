-- The cash assessments entered for the admission ?1, oldest first, each with
-- its status: PAID once the cashier issued the official receipt, REVOKED, or
-- UNPAID. The activity tab shows the reference, the amount (where the
-- hospital shows amounts), the department, the status and the date.
SELECT a."IDNum", a."RevenueID", a."RefNum" AS "Ref. #", a."ItemID", a."Amount", a."Quantity", a."UserID",
       coalesce(r."ItemName", a."RevenueID") AS "Department",
       CASE WHEN coalesce(a."RecordStatus", '') = 'R' THEN 'REVOKED'
            WHEN trim(coalesce(a."ORNumber", '')) <> '' THEN 'PAID'
            ELSE 'UNPAID' END AS "Status",
       a."ORNumber", a."TransDate" AS "Date"
FROM "BILLING.tbCashAssessment" a
LEFT JOIN "BUILD_FILE.tbCoRevenueCode" r ON r."RevenueID" = a."RevenueID"
WHERE a."IDNum" = ?1
ORDER BY a."TransDate", a."RefNum";
