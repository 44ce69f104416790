-- Stages the lines of the assessment ?1 for its slip, as they were saved (the
-- slip reads them by its number). Only that number's staging is replaced.
DELETE FROM "STATION.tbNurseAssessPrint" WHERE "RefNum" = trim(?1);
INSERT INTO "STATION.tbNurseAssessPrint" ("RefNum", "IDNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount",
                                          "Remarks")
SELECT a."RefNum", a."IDNum", a."RevenueID", a."ItemID", coalesce(nullif(trim(a."Description"), ''), a."ItemID"),
       a."Quantity", a."Amount", a."Remarks"
FROM "BILLING.tbCashAssessment" a
WHERE a."RefNum" = trim(?1);
