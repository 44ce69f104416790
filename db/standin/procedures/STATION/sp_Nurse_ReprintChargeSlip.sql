-- Stages a whole posted slip (?1) for a printout: its medicines and supplies
-- from the stock card and its other charges from the bill, as they were posted
-- (counter-lines of revokes left out). The station (?2) and the admission (?3)
-- are optional, as at the hospital: given, the slip's lines of that admission
-- are staged for that station's printout, in place of what it staged before;
-- left out, the slip's own lines are staged again under no station, in place
-- of the slip's earlier such staging.
DELETE FROM "STATION.tbNurseChargePrintTerminal"
WHERE CASE WHEN ?2 IS NULL THEN "StationID" IS NULL AND "RefNum" = trim(?1)
           ELSE "StationID" = trim(?2) AND "IDNum" = trim(?3) END;
INSERT INTO "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum", "RefNum", "RevenueID", "ItemID", "Description",
                                                  "Quantity", "Amount")
SELECT trim(?2), s."IDNum", s."RefNum", s."RevenueID", s."ItemID", coalesce(m."Description", s."ItemID"), -s."Quantity",
       s."Amount"
FROM "INVENTORY.tbInvStockcard" s
LEFT JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = s."ItemID"
WHERE s."RefNum" = trim(?1) AND (?3 IS NULL OR s."IDNum" = trim(?3)) AND s."Quantity" < 0 AND s."Kind" IS NOT NULL;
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
WHERE b."RefNum" = trim(?1) AND (?3 IS NULL OR b."IDNum" = trim(?3)) AND b."Quantity" > 0;
