-- The remarks offered to the program of type ?1 (7: the nursing stations), in
-- the order they were entered: code first, remark second.
SELECT c."RemarkID" AS "Code", c."Remarks" AS "Remarks"
FROM "STATION.tbNurseCMRemarks" c
WHERE c."RemarkType" = ?1
  AND coalesce(c."Status", 'A') = 'A'
ORDER BY c."RemarkID";
