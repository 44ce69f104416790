-- The blood-glucose tests of the admission ?1, oldest first, with who
-- performed (the name the result entry keeps) and who validated each. A test
-- awaiting validation (never validated, or saved again since) names no
-- validator and no validation time: only a validated result reads as one.
SELECT g."RefNo" AS "REF. NO", g."TestDate" AS "TRANS. DATE", g."ExamName" AS "Exam Name", g."Result", g."Unit",
       g."NormalValues" AS "Normal Values", g."PerformedBy" AS "Performed By", g."PerformedDate" AS "Date Performed",
       g."ResultDate" AS "RESULT DATE", v."ValidatedBy" AS "Validated By", v."ValidatedDate" AS "Date Validated",
       g."Pathologist", g."Remarks"
FROM "STATION.tbglucoseResult" g
LEFT JOIN "STATION.tbglucoseResult" v ON v."IDNo" = g."IDNo" AND v."RefNo" = g."RefNo" AND v."ResultStatus" = 'V'
WHERE g."IDNo" = ?1
ORDER BY g."TestDate", g."RefNo";
