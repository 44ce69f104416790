-- Stages the census of the date ?1 ("yyyy/mm/dd") for the station ?2: the
-- patients in its rooms that day, admitted or discharged during it. The census
-- report reads the rows of the date, so the date's earlier rows go first.
DELETE FROM "PATIENT_DATA.tbAdmCensusByStation"
WHERE "CensusDate" = date(replace(?1, '/', '-')) || ' 00:00:00';
INSERT INTO "PATIENT_DATA.tbAdmCensusByStation"
    ("CensusDate", "StationID", "RoomID", "IDNum", "PatientName", "AdmDate", "AttendingDoctor", "CensusStatus")
SELECT date(replace(?1, '/', '-')) || ' 00:00:00', r."StationID", p."RoomID", p."IDNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')),
       p."AdmDate",
       CASE WHEN d."DoctorID" IS NULL THEN 'NO ATTENDING DOCTOR' ELSE d."LastName" || ', ' || d."FirstName" END,
       CASE WHEN p."DcrDate" IS NOT NULL AND date(p."DcrDate") = date(replace(?1, '/', '-')) THEN 'DISCHARGED' ELSE 'ADMITTED' END
FROM "PATIENT_DATA.tbPatient" p
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = p."AttendingDr1"
WHERE r."StationID" = ?2
  AND date(p."AdmDate") <= date(replace(?1, '/', '-'))
  AND (p."DcrDate" IS NULL OR date(p."DcrDate") >= date(replace(?1, '/', '-')));
