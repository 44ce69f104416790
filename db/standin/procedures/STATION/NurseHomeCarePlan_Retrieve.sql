-- The home care plan of the admission ?1 as last saved, with the title of the
-- station template it started from. No row while none was saved.
SELECT c."ActivityLevel" AS "Activitylevel", c."DietInstruction" AS "dietinstruction",
       c."Consideration" AS "consideration", c."WhatToObserve" AS "whattoobserve", c."Treatment" AS "treatment",
       c."ReceivedBy" AS "receivedby", c."GuardianName" AS "guardianname", c."DischargeNurse" AS "dischargenurse",
       c."DocDate" AS "docdate", c."ReceivedDate" AS "receiveddate", c."DescriptionID" AS "descriptionid",
       coalesce(t."Description", '') AS "Description", c."DocName"
FROM "STATION.tbNurseHomeCarePlan" c
LEFT JOIN "STATION.tbHCPInterpretation" t ON CAST(t."Code" AS TEXT) = c."DescriptionID"
WHERE c."IDNum" = ?1;
