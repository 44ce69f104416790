-- The operation recorded last for the patient of hospital number ?1: the
-- operating room's procedure most recently posted to one of the patient's
-- admissions and not revoked since. No row when none was.
SELECT o."OtherRevenue" AS "Operating Procedure", max(b."TransDate") AS "PostedDate"
FROM "BILLING.tbBillDailyBill" b
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = b."IDNum"
JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = b."ItemID" AND o."SectionID" = 'OR'
WHERE p."HospNum" = ?1 AND b."RevenueID" = 'OR'
GROUP BY b."IDNum", b."ItemID", o."OtherRevenue"
HAVING sum(b."Quantity") > 0
ORDER BY max(b."TransDate") DESC
LIMIT 1;
