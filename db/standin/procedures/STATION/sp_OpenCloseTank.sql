-- Opens an oxygen tank for a patient: station (?1), hospital number (?2), admission
-- (?3), tank item (?4), date and time (?5, as the nurse's program writes it), nurse
-- (?6); ?7 is '0' when opening. The save then names the charge line on the row.
INSERT INTO "STATION.tbOpenClosetank" ("StationID", "HospNum", "IDNum", "ItemID", "OpenDate", "OpenBy", "Status")
SELECT trim(?1), trim(?2), trim(?3), trim(?4), coalesce(ts_datetime(?5), ts_datetime(datetime('now', 'localtime'))),
       trim(?6), 1
WHERE coalesce(trim(?7), '0') = '0';
