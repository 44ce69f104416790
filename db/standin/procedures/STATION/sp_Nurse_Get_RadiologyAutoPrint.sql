-- The verified imaging results of the station ?1 that the station has not
-- printed yet, of one department ?2 (1 x-ray, 2 CT, 3 ultrasound): one row
-- per result the section left for the ward (a verified-result notice whose
-- request has a verified result of that section).
-- Columns, in the order the batch print reads them: patient, exam,
-- transaction date and time, result date, transaction number, admission,
-- hospital number, room, sex, age at admission, address, civil status,
-- attending doctor, and the reading doctor's name as one text.
SELECT trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       r."ExamName" AS "Exam Name",
       r."TransDate" AS "Trans. Date",
       r."ResultDate" AS "Result Date",
       r."Requestnum" AS "Trans. No.",
       n."IDNum" AS "Adm. No.",
       p."HospNum" AS "Hospital No.",
       p."RoomID" AS "Room",
       m."Sex",
       CASE WHEN m."BirthDate" IS NULL OR p."AdmDate" IS NULL THEN ''
            ELSE CAST(CAST(strftime('%Y', p."AdmDate") AS INTEGER) - CAST(strftime('%Y', m."BirthDate") AS INTEGER)
                      - (strftime('%m-%d', p."AdmDate") < strftime('%m-%d', m."BirthDate")) AS TEXT) END AS "Age",
       trim(coalesce(m."Address", '') || CASE WHEN coalesce(m."City", '') = '' THEN '' ELSE ', ' || m."City" END) AS "Address",
       coalesce(m."CivilStatus", '') AS "Civil Status",
       CASE WHEN ad."DoctorID" IS NULL THEN ''
            ELSE 'DR. ' || coalesce(ad."LastName", '') || ', ' || coalesce(ad."FirstName", '') END AS "Attending Doctor",
       CASE WHEN rd."DoctorID" IS NULL THEN coalesce(r."RadiologistID", '')
            ELSE coalesce(rd."LastName", '') || ', ' || coalesce(rd."FirstName", '') || ' ' || coalesce(rd."MiddleName", '') END AS "Radiologist"
FROM "STATION.tbNurseStationNotice" n
JOIN (SELECT 1 AS "Kind", * FROM "RADIOLOGY.tbXRResult"
      UNION ALL SELECT 2, * FROM "RADIOLOGY.tbCTResult"
      UNION ALL SELECT 3, * FROM "RADIOLOGY.tbUlResult") r
  ON r."Requestnum" = n."RefNum" AND r."Kind" = ?2 AND coalesce(r."Verified", 1) = 1
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = coalesce(p."HospNum", n."HospNum")
LEFT JOIN "BUILD_FILE.tbCoDoctor" ad ON ad."DoctorID" = p."AttendingDr1"
LEFT JOIN "BUILD_FILE.tbCoDoctor" rd ON rd."DoctorID" = r."RadiologistID"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'AP' AND n."AcknowledgedDate" IS NULL
ORDER BY n."NoticeDate", n."RefNum";
