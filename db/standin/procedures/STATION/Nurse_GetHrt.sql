-- The heart-station results of the admission ?1, oldest first; a package is one
-- row (its member exams are listed by sp_Nurse_HS_Result_PackageExams).
SELECT h."RequestNum" AS "Request No.", coalesce(e."Description", h."ExamID") AS "EXAMINATION NAME",
       h."RequestDate" AS "TRANS. DATE", h."ResultDate" AS "RESULT DATE", h."FormType" AS "Form",
       trim(coalesce(a."LastName", '') || ', ' || coalesce(a."FirstName", '') || ' ' || coalesce(a."MiddleName", '')) AS "ATTN. DOCTOR",
       trim(coalesce(c."LastName", '') || ', ' || coalesce(c."FirstName", '') || ' ' || coalesce(c."MiddleName", '')) AS "CARDIOLOGIST",
       h."ReaderID", h."NsFormType", h."echoclassification"
FROM "CARDIO.tbHrtLogBook" h
LEFT JOIN "BUILD_FILE.tbCoHSExam" e ON e."HSExamID" = h."ExamID"
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = h."IDNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" a ON a."DoctorID" = p."AttendingDr1"
LEFT JOIN "BUILD_FILE.tbCoDoctor" c ON c."DoctorID" = h."CardiologistID"
WHERE h."IDNum" = ?1 AND h."PackageRequestNum" IS NULL
ORDER BY h."RequestDate", h."RequestNum";
