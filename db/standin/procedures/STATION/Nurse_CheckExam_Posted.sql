-- The same exam or item (?2) of the same department (?3) processed or posted today,
-- by the server's clock, for the admission (?1): the latest first.
SELECT l."ProcessDate", l."RequestNum"
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND l."ItemID" = ?2 AND l."RevenueID" = ?3
  AND l."RecordStatus" = 'X'
  AND date(l."ProcessDate") = date('now', 'localtime')
ORDER BY l."ProcessDate" DESC;
