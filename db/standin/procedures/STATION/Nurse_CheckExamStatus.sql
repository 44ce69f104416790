-- The same exam or item (?2) of the same department (?3) still pending for the
-- admission (?1): the earliest such request first.
SELECT l."RequestDate" AS "Requestdate", l."RequestNum"
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND l."ItemID" = ?2 AND l."RevenueID" = ?3
  AND coalesce(l."RecordStatus", '') = ''
ORDER BY l."RequestDate";
