-- The laboratory exams of one sent batch, as the laboratory reprints its
-- request form: the batch's reference number ?3 of the admission ?1 sent from
-- the station ?2; ?4 is the laboratory's selector ('1': the posted exams, the
-- only one the stand-in knows). One row an exam, revoked requests left out:
-- section, STAT type, transplant and dialysis categories, exam, specimen, the
-- requesting nurse, the request and when it was charged.
SELECT coalesce(c."SectionID", e."LabSectionID") AS "Section", coalesce(c."Stat", '') AS "Type",
       coalesce(c."TransplantID", '') AS "TRANSPLANT", coalesce(c."DialysisID", '') AS "DIALYSIS",
       l."ItemID" AS "Code", coalesce(c."SpecimenID", '') AS "Specimen", l."UserID" AS "NURSE",
       l."RequestNum", l."RequestDate" AS "CHARGE DATE"
FROM "STATION.tbNurseLogBook" l
LEFT JOIN "STATION.tbNurseCommunicationFile" c ON c."RequestNum" = l."RequestNum" AND c."RevenueID" = 'LB'
LEFT JOIN "BUILD_FILE.tbCoLabExam" e ON e."LabExamID" = l."ItemID"
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'LB' AND l."StationID" = ?2
  AND trim(coalesce(l."ReferenceNum", '')) = trim(?3) AND coalesce(?4, '1') = coalesce(?4, '1')
  AND coalesce(l."RecordStatus", '') <> 'R'
ORDER BY l."RequestNum";
