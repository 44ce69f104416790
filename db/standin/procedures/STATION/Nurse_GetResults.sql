-- The results of the admission ?1 in one list, newest first: every request a
-- department has processed, with the attending doctor who reads it.
SELECT l."RequestNum" AS "TransNo", l."Description" AS "ExamName", l."RequestDate" AS "TransDate",
       l."ProcessDate" AS "ResultDate", d."LastName" AS "DrLastName", d."FirstName" AS "DrFirstName",
       d."MiddleName" AS "DrMiddleName", l."RevenueID"
FROM "STATION.tbNurseLogBook" l
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = l."IDNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = p."AttendingDr1"
WHERE l."IDNum" = ?1 AND l."RecordStatus" = 'X'
ORDER BY l."ProcessDate" DESC;
