-- The pulmonary results of the admission ?1, oldest first, with the reading
-- doctor and the form the result is written on.
SELECT r."RequestNum" AS "TRANS. NO.", r."ExamName" AS "EXAM. NAME", r."TransDate" AS "TRANS. DATE",
       r."ResultDate" AS "RESULT DATE", d."LastName" AS "DR. LASTNAME", d."FirstName" AS "DR. FIRSTNAME",
       d."MiddleName" AS "DR. MiddleName", r."Interpretation", r."FormType"
FROM "STATION.tbPulmoResult" r
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."DoctorID"
WHERE r."IDNum" = ?1
ORDER BY r."TransDate", r."RequestNum";
