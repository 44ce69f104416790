-- One row per ancillary department that still owes a result to an admission (?1):
-- a request of the logbook that the department has neither processed nor seen revoked.
SELECT DISTINCT coalesce(rc."ItemName", l."RevenueID") AS "Dept"
FROM "STATION.tbNurseLogBook" l
LEFT JOIN "BUILD_FILE.tbCoRevenueCode" rc ON rc."RevenueID" = l."RevenueID"
WHERE l."IDNum" = ?1
  AND coalesce(l."RecordStatus", '') = ''
  AND l."RevenueID" IN ('LB', 'XR', 'US', 'CT', 'MI', 'HS', 'NU', 'PT', 'PA', 'NE', 'AU', 'WC')
ORDER BY 1;
