-- Stores the pre-anesthetic evaluation of the admission ?1, replacing the one
-- stored: ?2 surgeon, ?3 anesthesiologist, ?4 time and ?5 date scheduled,
-- ?6 operation, ?7 pre-operative diagnosis, the packed lists ?8 yes/no, ?9
-- remarks and ?10 the small boxes, and ?11 the validated nurse.
DELETE FROM "STATION.tbNursePreAnesthetic" WHERE "IDNum" = ?1;
INSERT INTO "STATION.tbNursePreAnesthetic" ("IDNum", "Surgeon", "Anesthesiologist", "TimeSched", "DateSched",
    "Operation", "PreOperative", "YesNo", "Remarks", "OtherBoxes", "UserID", "Transdate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, datetime('now', 'localtime'));
