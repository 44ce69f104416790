-- Corrects the note ?4: its shift ?1, its date and time ?2 and its text ?3.
-- The author and the focus stay.
UPDATE "STATION.tbNurseNotes"
SET "Dayshift" = ?1, "Transdate" = ts_datetime(?2), "Notes" = ?3
WHERE "TransNum" = ?4;
