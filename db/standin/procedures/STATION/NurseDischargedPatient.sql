-- The discharged patients of the station ?4 whose earlier stays a nurse may
-- look up (results and history), by one of the criteria last name (?1, its
-- beginning), hospital number (?2) or admission number (?3); all three empty
-- lists every one. An admission belongs to the station of its room; an
-- out-patient visit to the station of the patient's latest admission.
-- BillingDate is the date billing closed the bill (null while it is open).
WITH "stays" AS (
    SELECT p."HospNum", p."IDNum", p."AdmDate", p."DcrDate", p."BillingDate", r."StationID"
    FROM "PATIENT_DATA.tbPatient" p
    JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
    WHERE p."DcrDate" IS NOT NULL
    UNION ALL
    SELECT o."HospNum", o."IDNum", o."AdmDate", o."DcrDate", o."BillingDate",
           (SELECT r."StationID" FROM "PATIENT_DATA.tbPatient" a
            JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = a."RoomID"
            WHERE a."HospNum" = o."HospNum" ORDER BY a."AdmDate" DESC LIMIT 1)
    FROM "PATIENT_DATA.tbOutPatient" o
    WHERE o."DcrDate" IS NOT NULL
)
SELECT s."HospNum", s."IDNum",
       trim(coalesce(m."LastName", '')) || ', ' || trim(coalesce(m."FirstName", '')) || ' '
           || trim(coalesce(m."MiddleName", '')) AS "PatientName",
       s."AdmDate" AS "AdmissionDate", s."DcrDate" AS "DateDischarged", s."BillingDate" AS "BillingDate"
FROM "stays" s
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = s."HospNum"
WHERE s."StationID" = ?4
  AND (?1 = '' OR m."LastName" LIKE ?1 || '%')
  AND (?2 = '' OR s."HospNum" = ?2)
  AND (?3 = '' OR s."IDNum" = ?3)
ORDER BY m."LastName", m."FirstName", s."DcrDate" DESC;
