-- Charges the admission's (?1) pending XR requests to the bill at once, under one
-- reference (charge slip) number the database gives out: the bill lines, the
-- requests processed ('X') by the user ?2 with that number, and the user's
-- department-charging lines.
INSERT OR IGNORE INTO "STATION.tbNurseSequence" ("Name", "LastNum") VALUES ('CHARGE', 1000);
UPDATE "STATION.tbNurseSequence" SET "LastNum" = "LastNum" + 1 WHERE "Name" = 'CHARGE';
INSERT INTO "STATION.tbNurse_DepartmentCharging" ("UserID", "IDNum", "RevenueID", "ItemID", "RequestNum", "Quantity", "Amount", "RefNum")
SELECT ?2, l."IDNum", l."RevenueID", l."ItemID", l."RequestNum", l."Quantity", l."Amount", 'XR' || s."LastNum"
FROM "STATION.tbNurseLogBook" l, "STATION.tbNurseSequence" s
WHERE s."Name" = 'CHARGE' AND l."IDNum" = ?1 AND l."RevenueID" = 'XR' AND coalesce(l."RecordStatus", '') = '';
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT c."RefNum", c."IDNum", c."RevenueID", c."ItemID", c."Quantity", c."Amount",
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?2
FROM "STATION.tbNurse_DepartmentCharging" c, "STATION.tbNurseSequence" s
WHERE s."Name" = 'CHARGE' AND c."RefNum" = 'XR' || s."LastNum";
UPDATE "STATION.tbNurseCommunicationFile"
SET "RecordStatus" = 'X', "ReferenceNum" = 'XR' || (SELECT "LastNum" FROM "STATION.tbNurseSequence" WHERE "Name" = 'CHARGE')
WHERE "RequestNum" IN (SELECT l."RequestNum" FROM "STATION.tbNurseLogBook" l
                       WHERE l."IDNum" = ?1 AND l."RevenueID" = 'XR' AND coalesce(l."RecordStatus", '') = '');
UPDATE "STATION.tbNurseLogBook"
SET "RecordStatus" = 'X', "ProcessBy" = ?2, "ProcessDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'),
    "ReferenceNum" = 'XR' || (SELECT "LastNum" FROM "STATION.tbNurseSequence" WHERE "Name" = 'CHARGE')
WHERE "IDNum" = ?1 AND "RevenueID" = 'XR' AND coalesce("RecordStatus", '') = '';
