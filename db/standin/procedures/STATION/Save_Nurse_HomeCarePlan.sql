-- Stores the home care plan of the admission ?1 (one per admission; the last save
-- wins): patient ?2, age ?3, plan date ?4, activity level ?5, diet instructions ?6,
-- treatments ?7, what to observe ?8, other considerations ?9, the template's code
-- ?10, follow-up doctor ?11 on ?12, received by ?13 on ?14, parent or guardian ?15,
-- discharge nurse ?16, saved by the employee ?17.
INSERT INTO "STATION.tbNurseHomeCarePlan"
    ("IDNum", "PatientName", "Age", "PlanDate", "ActivityLevel", "DietInstruction", "Treatment", "WhatToObserve",
     "Consideration", "DescriptionID", "DocName", "DocDate", "ReceivedBy", "ReceivedDate", "GuardianName",
     "DischargeNurse", "UserID", "TransDate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, datetime('now', 'localtime'))
ON CONFLICT ("IDNum") DO UPDATE SET
    "PatientName" = excluded."PatientName", "Age" = excluded."Age", "PlanDate" = excluded."PlanDate",
    "ActivityLevel" = excluded."ActivityLevel", "DietInstruction" = excluded."DietInstruction",
    "Treatment" = excluded."Treatment", "WhatToObserve" = excluded."WhatToObserve",
    "Consideration" = excluded."Consideration", "DescriptionID" = excluded."DescriptionID",
    "DocName" = excluded."DocName", "DocDate" = excluded."DocDate", "ReceivedBy" = excluded."ReceivedBy",
    "ReceivedDate" = excluded."ReceivedDate", "GuardianName" = excluded."GuardianName",
    "DischargeNurse" = excluded."DischargeNurse", "UserID" = excluded."UserID", "TransDate" = excluded."TransDate";
