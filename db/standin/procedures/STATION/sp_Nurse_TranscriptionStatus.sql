-- The transcription lines of admission ?1 with their status: "PENDING" while
-- the pharmacy has not acted, "REVOKED", or the pharmacy's "OR..." once it
-- processed the line.
SELECT t."TransNum" AS "TRANSNUM",
       trim(coalesce(m."LastName", '')) || ', ' || trim(coalesce(m."FirstName", '')) AS "PATIENT NAME",
       t."ItemID" AS "CODE", t."Description" AS "DESCRIPTION", t."AssessNum" AS "ASSESS #", t."Amount" AS "AMOUNT",
       CASE WHEN coalesce(t."Status", '') = '' THEN 'PENDING' ELSE t."Status" END AS "STATUS"
FROM "STATION.tbNurseTranscription" t
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = t."HospNum"
WHERE t."IDNum" = trim(?1)
ORDER BY t."TransNum";
