-- A new note in the focus format: as Nurse_SaveNursingNotes, with the focus
-- ?7 kept in Problem.
INSERT INTO "STATION.tbNurseNotes" ("IDNum", "Transdate", "Notes", "Dayshift", "UserID", "Problem")
SELECT ?1, ts_datetime(?2), ?3, ?4, ?5, ?7 WHERE coalesce(?6, '') = coalesce(?6, '');
