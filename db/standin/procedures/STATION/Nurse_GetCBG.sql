-- The blood-glucose tests of the admission ?1, oldest first, with who
-- performed (the name the result entry keeps) and who validated each.
SELECT g."RefNo" AS "REF. NO", g."TestDate" AS "TRANS. DATE", g."ExamName" AS "Exam Name", g."Result", g."Unit",
       g."NormalValues" AS "Normal Values", g."PerformedBy" AS "Performed By", g."PerformedDate" AS "Date Performed",
       g."ResultDate" AS "RESULT DATE", g."ValidatedBy" AS "Validated By", g."ValidatedDate" AS "Date Validated",
       g."Pathologist", g."Remarks"
FROM "STATION.tbglucoseResult" g
WHERE g."IDNo" = ?1
ORDER BY g."TestDate", g."RefNo";
