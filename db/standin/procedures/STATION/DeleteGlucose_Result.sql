-- Removes the glucose result of the admission ?1 and charge slip ?2, and
-- records in the station log who (?3) removed it and why (?4), also when the
-- charge had no result stored.
INSERT INTO "STATION.tbStationLogs" ("Idnum", "Transdate", "Remarks", "UserID", "Hostname", "StationID")
VALUES (?1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?4 || ' (' || ?2 || ')', ?3, NULL, NULL);
DELETE FROM "STATION.tbglucoseResult" WHERE "IDNo" = ?1 AND "RefNo" = ?2;
