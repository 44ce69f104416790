-- Stores the discharge-instruction sheet of the admission ?1: instructions ?2,
-- medications ?3, written by ?4, changed by ?5, follow-up with ?6 on/in ?7,
-- whether the nurse changed the texts ?8, the sheet's number ?9 (0 for a sheet
-- not stored yet). A new sheet gets the next number; an admission keeps one sheet,
-- so a new sheet of an admission that has one replaces its texts.
INSERT INTO "STATION.tbNurseDischargeInstructions"
    ("IDNum", "Instructions", "Medications", "UserID", "TransDate", "CheckUpTo", "CheckUpInOn", "UpdatedBy", "UpdatedDate")
SELECT ?1, ?2, ?3, ?4, datetime('now', 'localtime'), ?6, ?7, ?5, datetime('now', 'localtime')
WHERE coalesce(?9, 0) = 0
ON CONFLICT ("IDNum") DO UPDATE SET
    "Instructions" = excluded."Instructions", "Medications" = excluded."Medications",
    "CheckUpTo" = excluded."CheckUpTo", "CheckUpInOn" = excluded."CheckUpInOn",
    "UpdatedBy" = excluded."UpdatedBy", "UpdatedDate" = excluded."UpdatedDate";
UPDATE "STATION.tbNurseDischargeInstructions"
SET "Instructions" = ?2, "Medications" = ?3, "CheckUpTo" = ?6, "CheckUpInOn" = ?7,
    "UpdatedBy" = CASE WHEN ?8 THEN ?5 ELSE "UpdatedBy" END,
    "UpdatedDate" = CASE WHEN ?8 THEN datetime('now', 'localtime') ELSE "UpdatedDate" END
WHERE coalesce(?9, 0) <> 0 AND "TransNum" = ?9;
