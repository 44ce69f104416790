-- The notifications of the patients of station ?1 (the ward they were sent
-- from), newest first: hospital number, admission (the key the revoke takes),
-- patient, the asked date and time, dialyzer, duration, treatment, when it
-- was sent, status and room.
SELECT c."HospNum" AS "Hosp. #",
       c."IdNum" AS "Adm. #",
       trim(coalesce(m."LastName", '')) || ', ' || trim(coalesce(m."FirstName", '')) AS "Patient",
       c."ScheduleDate" AS "Schedule",
       coalesce(d."Description", c."DialyzerID") AS "Dialyzer",
       c."Duration" AS "Hours",
       CASE c."TreatmentType" WHEN '0' THEN 'HD' WHEN '1' THEN 'HDF' WHEN '2' THEN 'SLED' WHEN '3' THEN 'CRRT' ELSE '' END
           AS "Treatment",
       c."TransDate" AS "Date Sent",
       CASE upper(coalesce(c."RecordStatus", '')) WHEN '' THEN 'PENDING' WHEN 'R' THEN 'REVOKED' ELSE 'ACCEPTED' END
           AS "Status",
       c."RoomID" AS "Room"
FROM "HEMODIALYSIS.tbHemo_Communication" c
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = c."HospNum"
LEFT JOIN "HEMODIALYSIS.tbHemoDialyzer" d ON d."DialyzerID" = c."DialyzerID"
WHERE c."WardID" = ?1
ORDER BY c."TransDate" DESC, c."NotificationID" DESC;
