-- Consolidates the emergency-room outpatient account ?2 into the admission ?1
-- of the patient ?3: the unpaid balance ?4 (text) moves from the outpatient
-- bill to the admission's, and the consolidation is recorded in the name of
-- the user ?5.
INSERT INTO "BILLING.tbBillConsolidation" ("IDNum", "OPDNo", "HospNum", "Balance", "UserID", "TransDate")
VALUES (?1, ?2, ?3, ?4, ?5, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'));
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT ?2, ?2, 'ER', 'CONSOLIDATED', 1, -CAST(?4 AS REAL), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?5
WHERE CAST(?4 AS REAL) <> 0;
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT ?2, ?1, 'ER', 'CONSOLIDATED', 1, CAST(?4 AS REAL), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?5
WHERE CAST(?4 AS REAL) <> 0;
