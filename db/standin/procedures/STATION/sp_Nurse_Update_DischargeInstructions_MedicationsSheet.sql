-- Stores the discharge-instruction sheet of the admission ?1: instructions ?2,
-- medications ?3, written by ?4, changed by ?5, follow-up with ?6 on/in ?7,
-- whether the nurse changed the texts ?8, the sheet's number ?9 (0 for a sheet
-- not stored yet). A new sheet gets the next number; an admission keeps one sheet,
-- so a new sheet of an admission that has one replaces its texts.
-- The New sheet adds diet ?10, food allergies ?11, drug allergies ?12, agency
-- referral ?13 and activities of daily living ?14, and keeps its medicines in
-- their own table: its call (?10 given) leaves the stored medications text as
-- it is. A nine-value call leaves the five added fields as they are.
INSERT INTO "STATION.tbNurseDischargeInstructions"
    ("IDNum", "Instructions", "Medications", "UserID", "TransDate", "CheckUpTo", "CheckUpInOn", "UpdatedBy", "UpdatedDate",
     "Diet", "FoodAllergy", "DrugAllergy", "AgencyReferral", "Activity")
SELECT ?1, ?2, CASE WHEN ?10 IS NULL THEN ?3 END, ?4, datetime('now', 'localtime'), ?6, ?7, ?5, datetime('now', 'localtime'),
       ?10, ?11, ?12, ?13, ?14
WHERE coalesce(?9, 0) = 0
ON CONFLICT ("IDNum") DO UPDATE SET
    "Instructions" = excluded."Instructions",
    "Medications" = CASE WHEN ?10 IS NULL THEN excluded."Medications" ELSE "Medications" END,
    "CheckUpTo" = excluded."CheckUpTo", "CheckUpInOn" = excluded."CheckUpInOn",
    "UpdatedBy" = excluded."UpdatedBy", "UpdatedDate" = excluded."UpdatedDate",
    "Diet" = coalesce(?10, "Diet"), "FoodAllergy" = coalesce(?11, "FoodAllergy"),
    "DrugAllergy" = coalesce(?12, "DrugAllergy"), "AgencyReferral" = coalesce(?13, "AgencyReferral"),
    "Activity" = coalesce(?14, "Activity");
UPDATE "STATION.tbNurseDischargeInstructions"
SET "Instructions" = ?2, "Medications" = CASE WHEN ?10 IS NULL THEN ?3 ELSE "Medications" END,
    "CheckUpTo" = ?6, "CheckUpInOn" = ?7,
    "UpdatedBy" = CASE WHEN ?8 THEN ?5 ELSE "UpdatedBy" END,
    "UpdatedDate" = CASE WHEN ?8 THEN datetime('now', 'localtime') ELSE "UpdatedDate" END,
    "Diet" = coalesce(?10, "Diet"), "FoodAllergy" = coalesce(?11, "FoodAllergy"),
    "DrugAllergy" = coalesce(?12, "DrugAllergy"), "AgencyReferral" = coalesce(?13, "AgencyReferral"),
    "Activity" = coalesce(?14, "Activity")
WHERE coalesce(?9, 0) <> 0 AND "TransNum" = ?9;
