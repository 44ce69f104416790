-- Adds one take-home medicine of the admission ?1 as the version-3 sheet's grid
-- holds it: medicine ?2, route ?3, morning ?4, noon ?5, evening ?6, hours of
-- sleep ?7, as needed ?8, remarks ?9, saved by the employee ?10. An empty line
-- is stored as it comes, so the sheet reads back the rows it wrote. The times
-- go where the New sheet keeps them, so either sheet shows a dose at the
-- hour it was written for: morning in its "A", evening in its "P", noon in its
-- "N", hours of sleep in its "Time", as needed in its "Frequency".
INSERT INTO "STATION.tbNurseDischargeMedications"
    ("IDNum", "Drug", "Route", "TimeA", "TimeC", "TimeB", "Time", "Frequency", "Remarks", "UserID", "Transdate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, datetime('now', 'localtime'));
