-- Stores the pre-operative checklist of the admission ?1, replacing the one
-- stored: ?2 surgeon, ?3 anesthesiologist, ?4 time and ?5 date scheduled,
-- ?6 operation, ?7 spiritual preparation, ?8 by whom, the packed lists ?9
-- yes/no, ?10 remarks, ?11 medicines, ?12 doses, ?13 times, ?14 signatures,
-- and ?15 the validated nurse.
DELETE FROM "STATION.tbNursePreOp" WHERE "IDNum" = ?1;
INSERT INTO "STATION.tbNursePreOp" ("IDNum", "Surgeon", "Anesthesiologist", "TimeSched", "DateSched", "Operation",
    "Spiritual", "ByWhom", "YesNo", "Remarks", "Medicine", "Dose", "Time", "Signs", "UserID", "Transdate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, datetime('now', 'localtime'));
