-- The rehabilitation results of the admission ?1, oldest first.
SELECT r."RefNum" AS "REF. NO", r."RequestNum" AS "REQ. NO", r."ExamName" AS "EXAM. NAME", r."ResultDate" AS "RESULT DATE",
       r."Result", r."InitialEvaluation" AS "INITIALEVALUATION", r."Endorsement"
FROM "STATION.tbPTResult" r
WHERE r."IDNum" = ?1
ORDER BY r."ResultDate", r."RequestNum";
