-- The additional doctors of the admission ?1, in the order they were added:
-- the doctor's code and name ("LASTNAME, FIRSTNAME MIDDLENAME"; an unknown
-- code keeps its place with a Null name).
SELECT a."DoctorID" AS "ID",
       CASE WHEN d."DoctorID" IS NULL THEN NULL
            ELSE trim(d."LastName") || ', ' || trim(coalesce(d."FirstName", '')) || ' ' || trim(coalesce(d."MiddleName", ''))
       END AS "Name"
FROM "STATION.tbPatientAdditionalDoctors" a
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = a."DoctorID"
WHERE a."IDNum" = ?1
ORDER BY a."EntryID";
