-- The items of one admission package (?1) as the nurse station's picker
-- lists them (the station passes 14 as ?2; the stand-in knows that caller
-- only): the package, the item, its revenue code, its description from the
-- catalogue of its kind, the package quantity and amount of the line, the
-- stock room, the state the picker starts it in ('1' chosen), and two fields
-- the picker fills for laboratory exams (specimen and section), empty here.
SELECT i."PackageID", i."ItemID", i."RevenueID",
       coalesce(m."Description", l."Description", o."OtherRevenue", '') AS "Description",
       i."Quantity", i."Amount", coalesce(i."LocationID", '') AS "LocationID",
       coalesce(i."ItemState", '1') AS "ItemState", '' AS "SpecimenID", '' AS "SectionID"
FROM "BUILD_FILE.tbCoAdmPackageItems" i
LEFT JOIN "INVENTORY.tbInvMaster" m ON i."LocationID" IS NOT NULL AND i."LocationID" <> '' AND m."ItemID" = i."ItemID"
LEFT JOIN "BUILD_FILE.tbCoLabExam" l ON i."RevenueID" = 'LB' AND l."LabExamID" = i."ItemID"
LEFT JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = i."ItemID"
WHERE i."PackageID" = ?1 AND ?2 = 14
ORDER BY i."SortOrder";
