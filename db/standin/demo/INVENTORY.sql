-- Demo rows of INVENTORY: stock-card entries of issued supplies.

INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('CS0001008', 'CS-GAUZE', 'L02', '2610424', -4, '2026-12-11 16:00:00', '10231'),
    ('CS0001001', 'CS-IVSET', 'L02', '2610466', -1, '2026-12-07 09:00:00', '10231');
