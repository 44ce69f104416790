-- The station ?1's admitted patients under a monitoring protocol, as at ?2
-- ("mm/dd/yyyy hh:mm"), the longest waiting first: the patient and protocol,
-- admission and hospital numbers, room, protocol and its number, when the
-- last set was taken, when the next is due and whether it is due at ?2.
WITH at_time AS (
    SELECT substr(?2, 7, 4) || '-' || substr(?2, 1, 2) || '-' || substr(?2, 4, 2) || ' ' || substr(?2, 12, 5) || ':00' AS "Now"
),
marked AS (
    SELECT k."IDNum", p."HospNum", p."RoomID", k."Protocol", k."ProcItemID", k."LastDone",
           trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Name",
           datetime(k."LastDone", CASE k."ProcItemID"
               WHEN '1' THEN '+8 hours' WHEN '2' THEN '+1 hours' WHEN '3' THEN '+2 hours'
               WHEN '4' THEN '+4 hours' WHEN '5' THEN '+15 minutes' WHEN '6' THEN '+30 minutes'
               ELSE '+0 minutes' END) AS "Due"
    FROM "STATION.tbNurseMonitorMarker" k
    JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = k."IDNum" AND p."DcrDate" IS NULL
    JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
    LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
    WHERE r."StationID" = trim(?1) AND trim(coalesce(k."Protocol", '')) <> ''
)
SELECT k."Name" || ' (' || coalesce(k."RoomID", '') || ') - ' || k."Protocol" AS "Patient / Protocol",
       k."IDNum" AS "Adm. No.", k."HospNum" AS "Hosp. No.", k."RoomID" AS "Room", k."Protocol",
       k."ProcItemID" AS "Protocol No.", k."LastDone" AS "Last Done",
       strftime('%m/%d/%Y %H:%M', k."Due") AS "Next Check",
       CASE WHEN k."Due" <= t."Now" THEN 'DUE' ELSE '' END AS "Status"
FROM marked k CROSS JOIN at_time t
ORDER BY k."Due", k."IDNum";
