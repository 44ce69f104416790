-- The requests of the admission ?1 that no department has processed or revoked
-- yet, oldest first.
SELECT l."RequestNum", l."RevenueID", l."ItemID", l."Description", l."RequestDate", l."StationID"
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND trim(coalesce(l."RecordStatus", '')) = ''
ORDER BY l."RequestDate";
