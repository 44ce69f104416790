-- Every charge posted to an admission (?2) of a patient (?1), seen from a station (?3):
-- the medicines and supplies charged from a stock card and the charges on the bill,
-- oldest first. Columns: department, item, description, quantity, amount, charge
-- slip, posting date, poster, stock location, package, dosage. A revoked charge's
-- counter-line has its quantity and amount negated. The admission alone picks the
-- lines; the hospital number and the station are taken as the caller sends them.
SELECT "Dept", "ItemID", "Description", "QTY", "Amount", "ChargeSlip", "TransDate", "PostedBy", "LocationID",
       "PackageID", "DosageID"
FROM (
    SELECT s."RevenueID" AS "Dept", s."ItemID" AS "ItemID", coalesce(m."Description", s."ItemID") AS "Description",
           -s."Quantity" AS "QTY", s."Amount" AS "Amount", s."RefNum" AS "ChargeSlip", s."TransDate" AS "TransDate",
           s."UserID" AS "PostedBy", s."LocationID" AS "LocationID", coalesce(s."PackageID", '') AS "PackageID",
           coalesce(s."DosageID", '') AS "DosageID", 0 AS "Source", s."SequenceNumber" AS "Line"
    FROM "INVENTORY.tbInvStockcard" s
    LEFT JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = s."ItemID"
    WHERE s."IDNum" = ?2 AND s."Kind" IS NOT NULL
    UNION ALL
    SELECT b."RevenueID", b."ItemID",
           coalesce(o."OtherRevenue", h."Description", l."Description", d."LastName" || ', ' || d."FirstName", b."ItemID"),
           b."Quantity", b."Amount", b."RefNum", b."TransDate", b."UserID", '', '', '', 1, b."rowid"
    FROM "BILLING.tbBillDailyBill" b
    LEFT JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoHSExam" h ON h."HSExamID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoLabExam" l ON l."LabExamID" = b."ItemID"
    LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = b."ItemID" AND b."RevenueID" IN ('MD', 'AN')
    WHERE b."IDNum" = ?2
)
WHERE length(coalesce(?1, '') || coalesce(?3, '')) >= 0
ORDER BY "TransDate", "Source", "Line";
