-- The cath-lab schedule requests of station ?2: kind ?1 'P' those still
-- waiting (requested or changed), 'C' those the cath lab confirmed, of the
-- patients still confined (mode ?4 '0') or scheduled on the day ?3 (mode
-- '1'). Columns in the order the schedule entry shows them: station, room,
-- admission, patient, schedule date, start time, procedure, remarks, when
-- and by whom requested, then the request's key and the hospital number
-- (waiting ones) or when and by whom confirmed (confirmed ones).
SELECT s."StationID" AS "Station", p."RoomID" AS "Room", s."idNum" AS "Adm. No.",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", ''))
           AS "Patient Name",
       s."ScheduleDate" AS "Schedule Date", s."StartTime" AS "Start Time", s."ProcedureName" AS "Procedure",
       s."Remarks", s."RequestDate" AS "Requested In",
       coalesce(nullif(trim(coalesce(n."LastName", '') || ', ' || coalesce(n."FirstName", '')), ','), s."RequestedBy")
           AS "Requested By",
       CASE WHEN upper(trim(?1)) = 'C' THEN s."ConfirmedDate" ELSE s."ScheduleID" END AS "Confirmed In",
       CASE WHEN upper(trim(?1)) = 'C' THEN coalesce(s."ConfirmedBy", s."DoctorName") ELSE p."HospNum" END
           AS "Confirmed By"
FROM "SCHEDULE.tbCLSchedule" s
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = s."idNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "PASSWORD.tbPasswordMaster" n ON n."EmployeeID" = s."RequestedBy"
WHERE s."StationID" = ?2
  AND ((upper(trim(?1)) = 'P' AND s."RecordStatus" IN ('P', 'U'))
       OR (upper(trim(?1)) = 'C' AND s."RecordStatus" = 'C'
           AND ((trim(coalesce(?4, '0')) = '0' AND p."DcrDate" IS NULL)
                OR (trim(coalesce(?4, '0')) = '1' AND date(s."ScheduleDate") = date(?3)))))
ORDER BY s."ScheduleDate", s."StartTime", s."ScheduleID";
