-- Every result of the admission ?1 in one list, newest first, each with the
-- code of the department that reported it: "XR", "US", "CT" (the radiology
-- result tables, with the reading radiologist), "LB" (one row per laboratory
-- request, with the attending doctor) and "HS" (the heart station's results,
-- a package as one row, with the cardiologist). Column 9 is the exam code;
-- column 10 a heart result's echo classification.
SELECT "TransNo", "ExamName", "TransDate", "ResultDate", "DrLastName", "DrFirstName", "DrMiddleName", "RevenueID",
       "ExamCode", "EchoClassification"
FROM (
    SELECT r."Requestnum" AS "TransNo", r."ExamName", r."TransDate", r."ResultDate", d."LastName" AS "DrLastName",
           d."FirstName" AS "DrFirstName", d."MiddleName" AS "DrMiddleName", 'XR' AS "RevenueID",
           r."ItemCode" AS "ExamCode", NULL AS "EchoClassification"
    FROM "RADIOLOGY.tbXRResult" r LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."RadiologistID"
    WHERE r."IDNum" = ?1
    UNION ALL
    SELECT r."Requestnum", r."ExamName", r."TransDate", r."ResultDate", d."LastName", d."FirstName", d."MiddleName",
           'US', r."ItemCode", NULL
    FROM "RADIOLOGY.tbUlResult" r LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."RadiologistID"
    WHERE r."IDNum" = ?1
    UNION ALL
    SELECT r."Requestnum", r."ExamName", r."TransDate", r."ResultDate", d."LastName", d."FirstName", d."MiddleName",
           'CT', r."ItemCode", NULL
    FROM "RADIOLOGY.tbCTResult" r LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."RadiologistID"
    WHERE r."IDNum" = ?1
    UNION ALL
    SELECT r."RequestNum", min(r."ExamName"), min(r."ResultDate"), max(r."ResultDate"), d."LastName", d."FirstName",
           d."MiddleName", 'LB', min(l."ExamID"), NULL
    FROM "LABORATORY.tbLabResults" r
    LEFT JOIN "LABORATORY.TBLABLOGBOOK" l ON l."RequestNum" = r."RequestNum"
    LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = r."IDNum"
    LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = p."AttendingDr1"
    WHERE r."IDNum" = ?1
    GROUP BY r."RequestNum", d."LastName", d."FirstName", d."MiddleName"
    UNION ALL
    SELECT h."RequestNum", coalesce(e."Description", h."ExamID"), h."RequestDate", h."ResultDate", d."LastName",
           d."FirstName", d."MiddleName", 'HS', h."ExamID", h."echoclassification"
    FROM "CARDIO.tbHrtLogBook" h
    LEFT JOIN "BUILD_FILE.tbCoHSExam" e ON e."HSExamID" = h."ExamID"
    LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = h."CardiologistID"
    WHERE h."IDNum" = ?1 AND h."PackageRequestNum" IS NULL
)
ORDER BY "ResultDate" DESC, "TransNo";
