-- The patients newly admitted or transferred to the station ?1 that the station
-- has not acknowledged.
-- Columns: hospital number, admission number, patient, when admitted, room.
SELECT n."HospNum" AS "Hosp. No.", n."IDNum" AS "Adm. No.",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       p."AdmDate" AS "Date/Time Admitted", p."RoomID" AS "Room No."
FROM "STATION.tbNurseStationNotice" n
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = n."HospNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'NP' AND n."AcknowledgedDate" IS NULL
ORDER BY n."NoticeDate";
