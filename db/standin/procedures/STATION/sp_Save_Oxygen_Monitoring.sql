-- The PSI readings of an oxygen charge line: admission (?1), charge slip (?2), item
-- (?3), first and last reading (?4, ?5), quantity (?6), amount (?7), tank (?8),
-- nurse (?9), station (?10).
INSERT INTO "STATION.tbOxygenMonitoring" ("IDNum", "RefNum", "ItemID", "InitialReading", "LastReading", "Quantity",
                                          "Amount", "TankNo", "UserID", "StationID", "TransDate")
VALUES (trim(?1), trim(?2), trim(?3), ?4, ?5, trim(?6), trim(?7), trim(?8), trim(?9), trim(?10),
        ts_datetime(datetime('now', 'localtime')));
