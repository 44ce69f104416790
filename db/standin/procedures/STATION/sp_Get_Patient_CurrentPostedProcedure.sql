-- The operations posted to the admission ?1 and not revoked (their quantities
-- still add up to more than nothing), one row per RVS code, in the order the
-- case-rate discharge order lists them: the insurer's code and description, the
-- unit value, when it was first posted, and the package's split as a first case
-- rate (hospital share Amount - PF, professional share PF).
SELECT o."RVSCode" AS "RVS Code",
       coalesce(mp."DESCRIPTION", o."OtherRevenue") AS "Description",
       rvs."UNIT" AS "RUV Points",
       min(b."TransDate") AS "Operation Date",
       pk."Amount" - pk."PF" AS "Hospital Fee",
       pk."PF" AS "Professional Fee",
       pk."Package" AS "Case Rate"
FROM "BILLING.tbBillDailyBill" b
JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = b."ItemID" AND o."SectionID" = 'OR'
LEFT JOIN "MEDICARE.tbMed_Procedures" mp ON mp."RVSCODE" = o."RVSCode" AND mp."Status" = '1'
LEFT JOIN "MEDICARE.tbMedRVS" rvs ON rvs."NODE_KEY" = o."RVSCode"
LEFT JOIN "MEDICARE.tbMedPackage" pk ON pk."PackageID" = mp."PACKAGEID"
WHERE b."IDNum" = ?1 AND b."RevenueID" = 'OR' AND coalesce(o."RVSCode", '') <> ''
GROUP BY o."RVSCode"
HAVING sum(b."Quantity") > 0
ORDER BY min(b."TransDate");
