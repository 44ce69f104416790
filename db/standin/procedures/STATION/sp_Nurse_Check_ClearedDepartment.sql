-- The date on which the department (?2) cleared the admission (?1) for discharge;
-- empty while it has not.
SELECT c."ClearDate", c."ClearedBy"
FROM "STATION.tbNurseClearance" c
WHERE c."IDNum" = ?1 AND c."RevenueID" = ?2;
