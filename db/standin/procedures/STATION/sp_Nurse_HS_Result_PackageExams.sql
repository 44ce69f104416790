-- The member exams of the heart-station package ?2 of the admission ?1, in
-- the order they were requested: each with its own request number and the
-- letter of its result form.
SELECT h."RequestNum", h."NsFormType", h."ExamID", h."RequestDate"
FROM "CARDIO.tbHrtLogBook" h
WHERE h."IDNum" = ?1 AND h."PackageRequestNum" = ?2
ORDER BY h."RequestDate", h."RequestNum";
