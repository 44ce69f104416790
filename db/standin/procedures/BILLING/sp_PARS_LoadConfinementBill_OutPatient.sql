-- The bill of the outpatient account ?1: what was charged to it and what was
-- paid on it, one row when the account has bill lines or payments, none
-- otherwise. A total with nothing to add up is NULL, as on the hospital's
-- server.
SELECT (SELECT sum(b."Amount") FROM "BILLING.tbBillDailyBill" b WHERE b."IDNum" = ?1) AS "HospitalBill",
       (SELECT sum(p."Amount") FROM "BILLING.tbBillPayment" p WHERE p."IDNum" = ?1) AS "TotalPayment"
WHERE EXISTS (SELECT 1 FROM "BILLING.tbBillDailyBill" WHERE "IDNum" = ?1)
   OR EXISTS (SELECT 1 FROM "BILLING.tbBillPayment" WHERE "IDNum" = ?1);
