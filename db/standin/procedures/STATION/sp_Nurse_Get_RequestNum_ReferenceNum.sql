-- Numbers of the admission's (?1) laboratory batch sent by the user ?2. Without a
-- request number (?3 empty): the newest pending laboratory request of that user, as
-- RequestNum. With one: the reference (charge slip) number of that request once it
-- has the status ?4, as ReferenceNum.
SELECT l."RequestNum", l."ReferenceNum"
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'LB'
  AND ((coalesce(?3, '') = '' AND l."UserID" = ?2 AND coalesce(l."RecordStatus", '') = '')
       OR (coalesce(?3, '') <> '' AND l."RequestNum" = ?3 AND coalesce(l."RecordStatus", '') = coalesce(?4, '')))
ORDER BY l."RequestDate" DESC, l.rowid DESC
LIMIT 1;
