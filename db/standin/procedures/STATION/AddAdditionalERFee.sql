-- Charges the emergency-room outpatient account ?1 the additional emergency-room
-- fee, as one bill line at the fee's price in the price list (ERFEE of the
-- emergency room).
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT 'ERF' || ?1, ?1, 'ER', 'ERFEE', 1, coalesce((SELECT "Amount" FROM "BILLING.tbERFee" LIMIT 1), 0),
       strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), NULL;
