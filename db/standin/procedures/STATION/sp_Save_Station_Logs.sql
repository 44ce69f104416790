-- One line of the station log: what was done to the admission ?1 (?2), by the
-- user ?3, at the station ?4, at the server's time. The server's procedure also
-- records the client's host name, which the stand-in does not know.
INSERT INTO "STATION.tbStationLogs" ("Idnum", "Transdate", "Remarks", "UserID", "Hostname", "StationID")
VALUES (?1, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), ?2, ?3, NULL, ?4);
