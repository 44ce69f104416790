-- Stores a home-care-plan template of the station ?10: activity level ?1, diet
-- instructions ?2, treatments ?3, what to observe ?4, other considerations ?5,
-- title ?6, status ?7 ('1' active, '0' inactive), by the employee ?8. An empty
-- code ?9 makes a new template with the next code; a code replaces the title,
-- texts and status of that template of the station.
INSERT INTO "STATION.tbHCPInterpretation"
    ("Description", "ActivityLevel", "DietInstruction", "Treatment", "WhatToObserve", "Consideration", "Status",
     "StationID", "UserID", "TransDate")
SELECT ?6, ?1, ?2, ?3, ?4, ?5, CAST(?7 AS INTEGER), ?10, ?8, datetime('now', 'localtime')
WHERE trim(coalesce(?9, '')) = '';
UPDATE "STATION.tbHCPInterpretation"
SET "Description" = ?6, "ActivityLevel" = ?1, "DietInstruction" = ?2, "Treatment" = ?3, "WhatToObserve" = ?4,
    "Consideration" = ?5, "Status" = CAST(?7 AS INTEGER), "UserID" = ?8, "TransDate" = datetime('now', 'localtime')
WHERE trim(coalesce(?9, '')) <> '' AND CAST("Code" AS TEXT) = trim(?9) AND "StationID" = ?10;
