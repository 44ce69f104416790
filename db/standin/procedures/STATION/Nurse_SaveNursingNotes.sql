-- A new note of the admission ?1 dated ?2 ("mm/dd/yyyy hh:mm:ss AM"): the
-- text ?3, the shift ?4, the nurse ?5, written at the station ?6 (the notes
-- keep no station). The database numbers the note.
INSERT INTO "STATION.tbNurseNotes" ("IDNum", "Transdate", "Notes", "Dayshift", "UserID")
SELECT ?1, ts_datetime(?2), ?3, ?4, ?5 WHERE coalesce(?6, '') = coalesce(?6, '');
