-- The PSI readings of an oxygen charge line: admission (?1), charge slip (?2), item
-- (?3), first and last reading (?4, ?5), quantity (?6), amount (?7), tank (?8),
-- nurse (?9), station (?10). The use is also recorded against the tank, so that
-- the tank's next reading starts from this one's last.
INSERT INTO "STATION.tbOxygenMonitoring" ("IDNum", "RefNum", "ItemID", "InitialReading", "LastReading", "Quantity",
                                          "Amount", "TankNo", "UserID", "StationID", "TransDate")
VALUES (trim(?1), trim(?2), trim(?3), ?4, ?5, trim(?6), trim(?7), trim(?8), trim(?9), trim(?10),
        ts_datetime(datetime('now', 'localtime')));
INSERT INTO "INVENTORY.tbCSROxygen" ("ItemID", "TankNum", "TransDate", "InitialR", "LastR", "IDNum", "RefNum")
VALUES (trim(?3), trim(?8), ts_datetime(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')), ?4, ?5, trim(?1),
        trim(?2));
