-- Antibiotic courses on their sixth day, in three ways by the mode ?1. Every
-- mode answers the same columns: the order key (the request number of the
-- course's first request: the logbook line a printed stewardship form stamps
-- and the key of its print log), the patient's last, first and middle name,
-- the antimicrobial (GenericName), the admission, when and by whom its form
-- was last printed from the station's list, and the course's first day (Day1).
-- Modes '1' (the station's list of sixth-day orders) and '3' (the patient
-- list's notice): the courses of the admitted patients of the station ?5 that
-- reach their sixth day today, one row per patient and generic; the list shows
-- the antimicrobial as first ordered, with its generic in brackets.
-- Any other mode (the pharmacy request forms pass '0'): a row when the
-- antibiotic ?4, requested for an admission (?2) under request ?3, has reached
-- the sixth day of its course by the server's clock: the first day is the
-- earliest request of the same generic for the admission that was not revoked
-- (the request being saved counts); GenericName is the generic's name. The
-- request number does not change the answer here.
WITH "Courses" AS (
    SELECT l."IDNum", m."GenericID", g."GenericName", min(l."RequestDate") AS "Day1"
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
    HAVING julianday(date('now', 'localtime')) - julianday(date(min(l."RequestDate"))) = 5
),
"Firsts" AS (
    SELECT c.*,
           (SELECT f."RequestNum" FROM "STATION.tbNurseLogBook" f
            JOIN "INVENTORY.tbInvMaster" fm ON fm."ItemID" = f."ItemID"
            WHERE f."IDNum" = c."IDNum" AND fm."GenericID" = c."GenericID" AND f."RevenueID" = 'PH'
              AND coalesce(f."RecordStatus", '') <> 'R'
            ORDER BY f."RequestDate", f."RequestNum" LIMIT 1) AS "RequestNum"
    FROM "Courses" c
)
SELECT c."RequestNum", m."LastName", m."FirstName", m."MiddleName",
       coalesce(f."Description", '') || ' (' || coalesce(c."GenericName", '') || ')' AS "GenericName",
       c."IDNum",
       (SELECT x."DateTimePrinted" FROM "STATION.tb6thDayABPrintLog" x WHERE x."GenericID" = c."RequestNum"
        ORDER BY x."DateTimePrinted" DESC LIMIT 1) AS "DateTimePrinted",
       (SELECT x."PrintedBy" FROM "STATION.tb6thDayABPrintLog" x WHERE x."GenericID" = c."RequestNum"
        ORDER BY x."DateTimePrinted" DESC LIMIT 1) AS "PrintedBy",
       c."Day1"
FROM "Firsts" c
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = c."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "STATION.tbNurseLogBook" f ON f."RequestNum" = c."RequestNum"
UNION ALL
SELECT ?3, NULL, NULL, NULL, g."GenericName", ?2, NULL, NULL, min(l."RequestDate")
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
ORDER BY 2, 3, 1;
