-- The charges posted to the admission ?1 (hospital number ?2, seen from station
-- ?3): with mode ?4 '1' every posted charge, with mode '2' those assigned to the
-- patient problem ?5. Ten columns: the mark ('1' a posted charge, '2' one of the
-- problem's), department, item, description, charge slip, stock location (the
-- medicine or supply's location; empty for a line of the bill), amount, the
-- copy mark (empty), the problem the charge is assigned to, and the charge's
-- key (unique together with the location's being filled or empty).
SELECT CASE WHEN ?4 = '2' THEN '2' ELSE '1' END AS "Mark", c."Dept", c."ItemID", c."Description", c."ChargeSlip",
       c."Location", c."Amount", '' AS "Copied", coalesce(a."PPCode", '') AS "Problem", c."ChargeKey"
FROM (
    SELECT s."RevenueID" AS "Dept", s."ItemID" AS "ItemID", coalesce(m."Description", s."ItemID") AS "Description",
           s."RefNum" AS "ChargeSlip", coalesce(nullif(s."LocationID", ''), '-') AS "Location", s."Amount" AS "Amount",
           CAST(s."rowid" AS TEXT) AS "ChargeKey", '0' AS "Source", s."TransDate" AS "TransDate", s."rowid" AS "Line"
    FROM "INVENTORY.tbInvStockcard" s
    LEFT JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = s."ItemID"
    WHERE s."IDNum" = ?1 AND s."Kind" IS NOT NULL
    UNION ALL
    SELECT b."RevenueID", b."ItemID",
           coalesce(o."OtherRevenue", h."Description", l."Description", d."LastName" || ', ' || d."FirstName", b."ItemID"),
           b."RefNum", '', b."Amount", CAST(b."rowid" AS TEXT), '1', b."TransDate", b."rowid"
    FROM "BILLING.tbBillDailyBill" b
    LEFT JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoHSExam" h ON h."HSExamID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoLabExam" l ON l."LabExamID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = b."ItemID" AND b."RevenueID" IN ('MD', 'AN')
    WHERE b."IDNum" = ?1
) c
LEFT JOIN "STATION.tbNursePatientProblemCharge" a ON a."ChargeKey" = c."ChargeKey" AND a."Source" = c."Source"
WHERE length(coalesce(?2, '') || coalesce(?3, '')) >= 0
  AND (?4 <> '2' OR a."PPCode" = ?5)
ORDER BY c."TransDate", c."Source", c."Line";
