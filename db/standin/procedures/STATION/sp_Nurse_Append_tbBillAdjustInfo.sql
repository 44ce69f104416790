-- Logs a request let through on a cash-basis account by a supervisor: ?1
-- admission, ?2 department, ?3 exam, ?4 amount, ?5 supervisor, ?6 quantity, ?7
-- request number, ?8 reason.
INSERT INTO "STATION.tbBillAdjustInfo" ("IDNum", "RevenueID", "ItemID", "Amount", "SupervisorID", "Quantity",
                                        "RequestNum", "Reason", "TransDate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'));
