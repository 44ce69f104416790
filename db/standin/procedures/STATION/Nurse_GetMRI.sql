-- The MRI results of the admission ?1, oldest first, with the reading doctor.
SELECT r."Requestnum" AS "TRANS. NO", r."ExamName" AS "EXAM. NAME", r."TransDate" AS "TRANS. DATE",
       r."ResultDate" AS "RESULT DATE", d."LastName" AS "DR. LASTNAME", d."FirstName" AS "DR. FIRSTNAME",
       d."MiddleName" AS "DR. MiddleName", r."Interpretation"
FROM "RADIOLOGY.tbMRIResult" r
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."RadiologistID"
WHERE r."IDNum" = ?1
ORDER BY r."TransDate", r."Requestnum";
