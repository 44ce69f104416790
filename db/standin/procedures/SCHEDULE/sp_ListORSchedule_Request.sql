-- The operation-schedule requests that the nurses of station ?1 sent, newest
-- schedule first: patient, procedure, surgeon, anesthesiologist, the asked
-- date and time, admission, procedure code, status ("Pending", "Confirmed"
-- or "Revoked"), the request's number, and when it was sent.
SELECT trim(coalesce(m."LastName", '')) || ', ' || trim(coalesce(m."FirstName", '')) AS "Patient name",
       coalesce(nullif(r."ProcedureName", ''), r."ProcedureID") AS "Procedure",
       trim(coalesce(s."LastName", '')) || ', ' || trim(coalesce(s."FirstName", '')) AS "Surgeon",
       CASE WHEN a."DoctorID" IS NULL THEN '' ELSE trim(coalesce(a."LastName", '')) || ', ' || trim(coalesce(a."FirstName", '')) END
           AS "Anesthesiologist",
       r."ScheduleDate" AS "Schedule Date/Time",
       r."IDNum" AS "Adm. #",
       r."ProcedureID" AS "Code",
       CASE upper(coalesce(r."Status", '')) WHEN 'C' THEN 'Confirmed' WHEN 'R' THEN 'Revoked' ELSE 'Pending' END AS "Status",
       r."RequestID" AS "RequestID",
       r."RequestDate" AS "RequestDate"
FROM "SCHEDULE.tbORScheduleRequest" r
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = r."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = coalesce(p."HospNum", r."HospNum")
LEFT JOIN "BUILD_FILE.tbCoDoctor" s ON s."DoctorID" = r."SurgeonID"
LEFT JOIN "BUILD_FILE.tbCoDoctor" a ON a."DoctorID" = r."AnesthesiologistID"
WHERE r."StationID" = ?1
ORDER BY r."ScheduleDate" DESC, r."RequestID" DESC;
