-- The specimens a laboratory exam (?1) may be taken from.
SELECT s."SpecimenID" AS "Code", s."Specimen" AS "Description"
FROM "BUILD_FILE.tbCoLabExamSpecimen" e
JOIN "BUILD_FILE.tbCoSpecimen" s ON s."SpecimenID" = e."SpecimenID"
WHERE e."LabExamID" = ?1
ORDER BY s."Specimen";
