-- The member exams of a laboratory profile (?1), in the laboratory's order; no row
-- for an exam that is not a profile.
SELECT p."LabExamID" AS "ExamID", m."Description" AS "ExamName",
       p."ProfileID", pe."Description" AS "ProfileName"
FROM "BUILD_FILE.tbCoLabProfile" p
LEFT JOIN "BUILD_FILE.tbCoLabExam" m ON m."LabExamID" = p."LabExamID"
LEFT JOIN "BUILD_FILE.tbCoLabExam" pe ON pe."LabExamID" = p."ProfileID"
WHERE p."ProfileID" = ?1
ORDER BY p."SortOrder", p."LabExamID";
