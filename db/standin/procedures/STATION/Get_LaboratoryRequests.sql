-- The laboratory requests of admission ?1 sent from station ?2, oldest first,
-- revoked ones left out: ?4 '0' all of them, '1' only the printed batch whose
-- print-group key is ?3 (a request printed before the station kept keys has
-- none, and belongs to no batch). One row a request: what the reprint list
-- shows, and what the request form is staged from (specimen and section
-- codes, the processing user, the transplant and dialysis categories, and
-- the requesting doctor of the logbook, with his name).
SELECT l."ItemID" AS "Code", coalesce(e."Description", l."Description") AS "Description",
       l."RequestDate" AS "Requestdate",
       coalesce(nullif(trim(coalesce(n."LastName", '') || ', ' || coalesce(n."FirstName", '')), ','), l."UserID")
           AS "RequestedBy",
       coalesce(c."SectionID", e."LabSectionID") AS "Section", coalesce(c."Stat", '') AS "Type",
       coalesce(s."Specimen", c."SpecimenID") AS "Specimen", l."RequestNum", c."PrintGroup",
       l."ReferenceNum" AS "ChargeSlip", c."Remarks",
       coalesce(c."SpecimenID", '') AS "SpecimenID", coalesce(c."SectionID", e."LabSectionID") AS "SectionID",
       coalesce(l."ProcessBy", '') AS "ProcessBy", coalesce(c."TransplantID", '') AS "TRANSPLANT",
       coalesce(c."DialysisID", '') AS "DIALYSIS", coalesce(l."DoctorID", '') AS "DoctorID",
       coalesce(nullif(trim(coalesce(d."LastName", '') || ', ' || coalesce(d."FirstName", '')), ','), '') AS "DoctorName"
FROM "STATION.tbNurseLogBook" l
LEFT JOIN "STATION.tbNurseCommunicationFile" c ON c."RequestNum" = l."RequestNum" AND c."RevenueID" = 'LB'
LEFT JOIN "BUILD_FILE.tbCoLabExam" e ON e."LabExamID" = l."ItemID"
LEFT JOIN "BUILD_FILE.tbCoSpecimen" s ON s."SpecimenID" = c."SpecimenID"
LEFT JOIN "PASSWORD.tbPasswordMaster" n ON n."EmployeeID" = l."UserID"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = l."DoctorID"
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'LB' AND l."StationID" = ?2
  AND coalesce(l."RecordStatus", '') <> 'R'
  AND (trim(coalesce(?4, '')) <> '1'
       OR (trim(coalesce(?3, '')) <> '' AND trim(coalesce(c."PrintGroup", '')) = trim(?3)))
ORDER BY l."RequestDate", l."RequestNum";
