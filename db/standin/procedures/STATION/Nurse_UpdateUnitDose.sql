-- Continues (?3 ' ') or discontinues (?3 'R') the unit-dose line ?2 of the
-- admission ?1, in the name of the validated nurse ?4.
UPDATE "STATION.tbNurseUnitDose"
SET "Status" = ?3,
    "UpdatedBy" = ?4,
    "UpdateDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
WHERE "IDNum" = ?1
  AND "UnitDoseID" = ?2;
