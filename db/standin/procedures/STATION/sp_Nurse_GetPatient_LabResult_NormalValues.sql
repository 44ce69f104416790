-- Every result value of the admission ?1 for the laboratory table: grouped
-- by section, then by test, each test's values by date, with the test's
-- normal values and the code of the exam it was requested under.
SELECT r."Section", coalesce(r."TestName", r."ExamName") AS "Exam", r."NormalValues" AS "NormalValue",
       r."ResultDate" AS "Resultdate", r."Result", l."ExamID" AS "LabExamID"
FROM "LABORATORY.tbLabResults" r
LEFT JOIN "LABORATORY.TBLABLOGBOOK" l ON l."RequestNum" = r."RequestNum"
WHERE r."IDNum" = ?1
ORDER BY r."Section", coalesce(r."TestName", r."ExamName"), r."ResultDate", r."ResultID";
