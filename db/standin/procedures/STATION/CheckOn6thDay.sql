-- A row when the antibiotic ?4, requested for an admission (?2) under request ?3,
-- has reached the sixth day of its course by the server's clock: the first day is
-- the earliest request of the same generic for the admission that was not revoked
-- (the request being saved counts). The mode (?1; the pharmacy request forms pass
-- '0') and the request number do not change the answer here.
SELECT g."GenericName", min(l."RequestDate") AS "Day1"
FROM "INVENTORY.tbInvMaster" asked
JOIN "INVENTORY.tbInvMaster" m ON m."GenericID" = asked."GenericID"
JOIN "STATION.tbNurseLogBook" l ON l."ItemID" = m."ItemID"
LEFT JOIN "INVENTORY.tbForGeneric" g ON g."GenericID" = asked."GenericID"
WHERE asked."ItemID" = ?4
  AND asked."IsAntibiotic" = 1
  AND l."IDNum" = ?2
  AND l."RevenueID" = 'PH'
  AND coalesce(l."RecordStatus", '') <> 'R'
GROUP BY asked."GenericID", g."GenericName"
HAVING julianday(date('now', 'localtime')) - julianday(date(min(l."RequestDate"))) >= 5;
