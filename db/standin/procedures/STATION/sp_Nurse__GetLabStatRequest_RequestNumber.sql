-- The laboratory requests of the admission ?1 on the list of the user ?2, in the
-- order they were listed, each with the request number the logbook gave it (the
-- request of the same exam entered at the same moment). With a reference number
-- ?3, only the requests charged under it.
SELECT s."SectionID", s."Stat", s."ExamID", s."SpecimenID", c."RequestNum"
FROM "STATION.tbNurse_StatRequest" s
INNER JOIN "STATION.tbNurseCommunicationFile" c
        ON c."IDNum" = ?1 AND c."RevenueID" = 'LB' AND c."ItemID" = s."ExamID" AND c."RequestDate" = s."RequestDate"
WHERE s."UserID" = ?2
  AND (coalesce(?3, '') = '' OR c."ReferenceNum" = ?3)
ORDER BY s.rowid;
