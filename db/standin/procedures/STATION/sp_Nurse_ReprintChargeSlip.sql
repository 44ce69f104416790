-- Stages a whole posted slip (?1) of an admission (?3) for the station's (?2)
-- printout: its medicines and supplies from the stock card and its other
-- charges from the bill, as they were posted (counter-lines of revokes left out).
DELETE FROM "STATION.tbNurseChargePrintTerminal" WHERE "StationID" = trim(?2) AND "IDNum" = trim(?3);
INSERT INTO "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum", "RefNum", "RevenueID", "ItemID", "Description",
                                                  "Quantity", "Amount")
SELECT trim(?2), s."IDNum", s."RefNum", s."RevenueID", s."ItemID", coalesce(m."Description", s."ItemID"), -s."Quantity",
       s."Amount"
FROM "INVENTORY.tbInvStockcard" s
LEFT JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = s."ItemID"
WHERE s."RefNum" = trim(?1) AND s."IDNum" = trim(?3) AND s."Quantity" < 0 AND s."Kind" IS NOT NULL;
INSERT INTO "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum", "RefNum", "RevenueID", "ItemID", "Description",
                                                  "Quantity", "Amount")
SELECT trim(?2), b."IDNum", b."RefNum", b."RevenueID", b."ItemID",
       coalesce(l."Description", o."OtherRevenue", h."Description", d."LastName" || ', ' || d."FirstName", b."ItemID"),
       b."Quantity", b."Amount"
FROM "BILLING.tbBillDailyBill" b
LEFT JOIN "STATION.tbNurseLogBook" l ON l."ReferenceNum" = b."RefNum" AND l."ItemID" = b."ItemID" AND l."IDNum" = b."IDNum"
LEFT JOIN "BUILD_FILE.tbCoOtherRevenue" o ON o."OtherRevenueID" = b."ItemID"
LEFT JOIN "BUILD_FILE.tbCoHSExam" h ON h."HSExamID" = b."ItemID"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = b."ItemID" AND b."RevenueID" IN ('MD', 'AN')
WHERE b."RefNum" = trim(?1) AND b."IDNum" = trim(?3) AND b."Quantity" > 0;
