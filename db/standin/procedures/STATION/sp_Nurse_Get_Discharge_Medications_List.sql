-- The take-home medicines of the admission ?1 in the order they were saved (by
-- their time, which the sheet's save stamps apart in the grid's order), as
-- the version-3 sheet's grid shows them: medicine, route, morning, noon,
-- evening, hours of sleep, as needed, remarks (read from where the sheet's
-- save puts them). No row while none were saved.
SELECT coalesce("Drug", '') AS "Medicine", coalesce("Route", '') AS "Route", coalesce("TimeA", '') AS "AM",
       coalesce("TimeC", '') AS "Noon", coalesce("TimeB", '') AS "PM", coalesce("Time", '') AS "HoursOfSleep",
       coalesce("Frequency", '') AS "AsNeeded", coalesce("Remarks", '') AS "Remarks"
FROM "STATION.tbNurseDischargeMedications"
WHERE "IDNum" = ?1
ORDER BY "Transdate", rowid;
