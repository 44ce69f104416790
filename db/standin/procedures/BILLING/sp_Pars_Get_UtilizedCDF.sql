-- The part of the fund of hospital number ?1 already applied to bills: one
-- row, NULL when the patient has no fund entry.
SELECT sum(c."PaidAmount") AS "Amount"
FROM "BILLING.tbParsCDFTransaction" c
WHERE c."HospNum" = ?1;
