-- The take-home medicines stored for the admission ?1, in the order they were
-- entered (by their time, which a save stamps apart in the grid's order): the
-- fields of the medicine grid's columns, drug first. The side effects of the
-- wide layout are empty on rows written before they were kept.
SELECT "Drug", "Dose", "Frequency", "Duration", "TimeA", "TimeB", "TimeC", "Time", "Quantity", "Route", "Remarks",
       coalesce("PotentialSideEffects", '') AS "PotentialSideEffects"
FROM "STATION.tbNurseDischargeMedications"
WHERE "IDNum" = ?1
ORDER BY "Transdate", "RowID";
