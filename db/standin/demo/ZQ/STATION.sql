-- ABERNATHY (301) is listed for a hernia repair: his pre-operative checklist
-- is begun (consent signed by his wife, operative area prepared, NPO).
INSERT INTO "STATION.tbNursePreOp" ("IDNum", "Surgeon", "Anesthesiologist", "TimeSched", "DateSched", "Operation",
    "Spiritual", "ByWhom", "YesNo", "Remarks", "Medicine", "Dose", "Time", "Signs", "UserID", "Transdate")
VALUES ('2610486', 'BRANDT, OLIVER', 'IBARRA, LUCIA', '7:00 AM', '12/14/2026', 'HERNIORRHAPHY, INGUINAL, RIGHT', '', 'WIFE',
    ':;Y:;N:;Y:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;N:;Y:;N:;N:;N:;N:;N',
    ':;:;:;RIGHT GROIN SHAVED:;:;:;:;:;:;:;:;:;:;:;:;:;:;:;:;:;NPO SINCE MIDNIGHT:;:;',
    ':;:;:;:;', ':;:;:;:;', ':;:;:;:;', ':;:;:;:;:;', '10231', '2026-12-13 21:10:00');
