-- Charges the admission's (?1) pending laboratory requests to the bill at once,
-- under one reference (charge slip) number the database gives out: the bill lines
-- and the requests processed ('X') by the laboratory with that number.
INSERT OR IGNORE INTO "STATION.tbNurseSequence" ("Name", "LastNum") VALUES ('CHARGE', 1000);
UPDATE "STATION.tbNurseSequence" SET "LastNum" = "LastNum" + 1 WHERE "Name" = 'CHARGE';
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT 'LB' || s."LastNum", l."IDNum", 'LB', l."ItemID", l."Quantity", l."Amount",
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), l."UserID"
FROM "STATION.tbNurseLogBook" l, "STATION.tbNurseSequence" s
WHERE s."Name" = 'CHARGE' AND l."IDNum" = ?1 AND l."RevenueID" = 'LB' AND coalesce(l."RecordStatus", '') = '';
UPDATE "STATION.tbNurseCommunicationFile"
SET "RecordStatus" = 'X', "ReferenceNum" = 'LB' || (SELECT "LastNum" FROM "STATION.tbNurseSequence" WHERE "Name" = 'CHARGE')
WHERE "RequestNum" IN (SELECT l."RequestNum" FROM "STATION.tbNurseLogBook" l
                       WHERE l."IDNum" = ?1 AND l."RevenueID" = 'LB' AND coalesce(l."RecordStatus", '') = '');
UPDATE "STATION.tbNurseLogBook"
SET "RecordStatus" = 'X', "ProcessBy" = 'LABORATORY', "ProcessDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'),
    "ReferenceNum" = 'LB' || (SELECT "LastNum" FROM "STATION.tbNurseSequence" WHERE "Name" = 'CHARGE')
WHERE "IDNum" = ?1 AND "RevenueID" = 'LB' AND coalesce("RecordStatus", '') = '';
