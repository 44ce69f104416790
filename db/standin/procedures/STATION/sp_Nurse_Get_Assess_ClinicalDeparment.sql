-- The clinical departments that may assess an admission (?1) at the station:
-- those that validated the admission for their assessment, or all of them
-- when the hospital lets them assess without that validation (?2 = 1).
SELECT d."RevenueID", r."ItemName"
FROM "BUILD_FILE.tbCoClinicalDepartment" d
LEFT JOIN "BUILD_FILE.tbCoRevenueCode" r ON r."RevenueID" = d."RevenueID"
WHERE coalesce(d."Status", 'A') = 'A'
  AND (?2 = 1 OR EXISTS (SELECT 1 FROM "STATION.tbNurseClinicalValidation" v
                         WHERE v."IDNum" = ?1 AND v."RevenueID" = d."RevenueID"))
ORDER BY d."RevenueID";
