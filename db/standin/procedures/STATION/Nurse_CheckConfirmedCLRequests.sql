-- The cath lab's confirmed schedules of the patients admitted to the station ?1
-- that the station has not acknowledged.
-- Columns: admission number, room, hospital number, patient, schedule,
-- procedure, physician, remarks.
SELECT s."idNum" AS "Adm. No.", p."RoomID" AS "Room", p."HospNum" AS "Hosp. No.",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       s."ScheduleDate" AS "Schedule", s."ProcedureName" AS "Procedure", s."DoctorName" AS "Physician",
       s."Remarks"
FROM "SCHEDULE.tbCLSchedule" s
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = s."idNum" AND p."DcrDate" IS NULL
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1
  AND s."RecordStatus" = 'C'
  AND coalesce(s."isAcknowledge", 0) = 0
ORDER BY s."ScheduleDate", s."ScheduleID";
