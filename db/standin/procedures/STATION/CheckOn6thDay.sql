-- Antibiotic courses on their sixth day, in two ways by the mode ?1.
-- Modes '1' (the station's list) and '3' (the patient list's notice): the
-- courses of the admitted patients of the station ?5 that reach their sixth day
-- today, one row per patient and generic.
-- Any other mode (the pharmacy request forms pass '0'): a row when the
-- antibiotic ?4, requested for an admission (?2) under request ?3, has reached
-- the sixth day of its course by the server's clock: the first day is the
-- earliest request of the same generic for the admission that was not revoked
-- (the request being saved counts). The request number does not change the
-- answer here.
SELECT g."GenericName", min(l."RequestDate") AS "Day1", ?2 AS "IDNum"
FROM "INVENTORY.tbInvMaster" asked
JOIN "INVENTORY.tbInvMaster" m ON m."GenericID" = asked."GenericID"
JOIN "STATION.tbNurseLogBook" l ON l."ItemID" = m."ItemID"
LEFT JOIN "INVENTORY.tbForGeneric" g ON g."GenericID" = asked."GenericID"
WHERE CAST(?1 AS TEXT) NOT IN ('1', '3')
  AND asked."ItemID" = ?4
  AND asked."IsAntibiotic" = 1
  AND l."IDNum" = ?2
  AND l."RevenueID" = 'PH'
  AND coalesce(l."RecordStatus", '') <> 'R'
GROUP BY asked."GenericID", g."GenericName"
HAVING julianday(date('now', 'localtime')) - julianday(date(min(l."RequestDate"))) >= 5
UNION ALL
SELECT g."GenericName", min(l."RequestDate") AS "Day1", l."IDNum"
FROM "STATION.tbNurseLogBook" l
JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = l."ItemID" AND m."IsAntibiotic" = 1
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = l."IDNum" AND p."DcrDate" IS NULL
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "INVENTORY.tbForGeneric" g ON g."GenericID" = m."GenericID"
WHERE CAST(?1 AS TEXT) IN ('1', '3')
  AND r."StationID" = ?5
  AND l."RevenueID" = 'PH'
  AND coalesce(l."RecordStatus", '') <> 'R'
GROUP BY l."IDNum", m."GenericID", g."GenericName"
HAVING julianday(date('now', 'localtime')) - julianday(date(min(l."RequestDate"))) = 5;
