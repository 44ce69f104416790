-- The cash assessments of a department (?2) for an admission (?1) that the cashier
-- has not been paid yet (no official receipt) and that were not revoked.
SELECT a."RefNum", a."ItemID", a."Amount", a."TransDate"
FROM "BILLING.tbCashAssessment" a
WHERE a."IDNum" = ?1 AND a."RevenueID" = ?2
  AND trim(coalesce(a."ORNumber", '')) = ''
  AND coalesce(a."RecordStatus", '') <> 'R'
ORDER BY a."TransDate";
