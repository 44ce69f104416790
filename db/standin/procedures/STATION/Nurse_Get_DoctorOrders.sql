-- The doctors' orders of the patients admitted to station ?1 that no nurse has
-- answered with a compliance note yet, oldest first. Columns, as the order list
-- shows them: admission number, hospital number, patient, the order, room, doctor,
-- the order's transaction number and the nurse recorded on it.
SELECT o."IDNUM" AS "IDNum", p."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       o."DocOrder", p."RoomID",
       CASE WHEN d."DoctorID" IS NULL THEN ''
            ELSE 'DR. ' || coalesce(d."LastName", '') || ', ' || coalesce(d."FirstName", '') END AS "Doctor",
       o."TransNum", o."NurseID"
FROM "DOCTORS.DOC_ORDERS" o
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = o."IDNUM"
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = o."DoctorID"
WHERE r."StationID" = trim(?1)
  AND p."DcrDate" IS NULL
  AND trim(coalesce(o."NurseNote", '')) = ''
ORDER BY o."OrderDate", o."TransNum";
