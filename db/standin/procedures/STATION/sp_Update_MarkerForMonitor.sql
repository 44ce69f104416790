-- Marks the monitoring protocol ?7 (number ?8) of the admission ?1 as done
-- (?9) now, by the nurse ?6: one marker per admission, the latest entry's.
-- ?2 to ?5 (blood pressure, temperature, pulse, respiration) are the values
-- the marker shows.
DELETE FROM "STATION.tbNurseMonitorMarker" WHERE "IDNum" = ?1;
INSERT INTO "STATION.tbNurseMonitorMarker"
    ("IDNum", "BP", "Temperature", "PulseRate", "RespRate", "UserID", "Protocol", "ProcItemID", "Status", "LastDone")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, datetime('now', 'localtime'));
