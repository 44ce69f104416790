-- The laboratory exams requested for the admission ?1 and not revoked, newest
-- first: exam, its name, section, specimen, STAT and request number.
SELECT l."ItemID" AS "ExamID", l."Description", coalesce(c."SectionID", e."LabSectionID") AS "SectionID",
       c."SpecimenID", c."Stat", l."RequestNum"
FROM "STATION.tbNurseLogBook" l
LEFT JOIN "STATION.tbNurseCommunicationFile" c ON c."RequestNum" = l."RequestNum"
LEFT JOIN "BUILD_FILE.tbCoLabExam" e ON e."LabExamID" = l."ItemID"
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'LB' AND coalesce(l."RecordStatus", '') <> 'R'
ORDER BY l."RequestDate" DESC, l."RequestNum";
