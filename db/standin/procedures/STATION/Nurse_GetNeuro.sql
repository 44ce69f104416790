-- The neurology results of the admission ?1, oldest first.
SELECT r."Code", r."Description", r."RequestDate" AS "REQUEST DATE/TIME", r."ChargeSlip" AS "Charge Slip",
       r."RequestNum" AS "Request No.", r."Section", r."FileNumber" AS "File Number"
FROM "STATION.tbNeuroResult" r
WHERE r."IDNum" = ?1
ORDER BY r."RequestDate", r."RequestNum";
