-- Logs a unit price changed on a charge with a supervisor's approval: ?1
-- admission, ?2 department, ?3 item, ?4 supervisor, ?5 charge slip, ?6 what was
-- done, ?7 the list price, ?8 the price charged, ?9 user.
INSERT INTO "STATION.tbSupervisorTransaction" ("IDNum", "RevenueID", "ItemID", "SupervisorID", "RefNum", "Transaction",
                                               "OldPrice", "NewPrice", "UserID", "TransDate")
VALUES (trim(?1), trim(?2), trim(?3), trim(?4), trim(?5), ?6, ?7, ?8, trim(?9),
        strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'));
