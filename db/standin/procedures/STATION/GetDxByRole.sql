-- Active doctors whose name (last name, first name, middle name) begins with the search
-- text (?2; every doctor for an empty text), with their role on the insurer's claims.
-- A role (?1) keeps only the doctors of that role; an empty role keeps every doctor.
-- Columns in the order the doctor search reads them: name, code, role.
SELECT d."LastName" || ', ' || d."FirstName" || ' ' || ifnull(d."MiddleName", '') AS "DoctorName",
       d."DoctorID" AS "DoctorID",
       ifnull(r."Role", '') AS "Role"
FROM "BUILD_FILE.tbCoDoctor" d
LEFT JOIN "STATION.tbPHICDxRole" r ON r."RoleID" = d."PHICRole"
WHERE ifnull(d."Status", 'A') = 'A'
  AND (trim(ifnull(?1, '')) = '' OR r."Role" = ?1)
  AND (d."LastName" || ', ' || d."FirstName" || ' ' || ifnull(d."MiddleName", '')) LIKE ifnull(?2, '') || '%'
ORDER BY "DoctorName", d."DoctorID";
