-- How many medicines issued to an admission (?1) are not yet fully administered:
-- all of them in mode (?3) 1, those of the item ?2 in mode 2.
SELECT count(*) AS "Unused"
FROM "STATION.tbNursePatientMedicines" m
WHERE m."IDNum" = ?1
  AND (CAST(?3 AS INTEGER) = 1 OR m."ItemID" = ?2)
  AND coalesce(m."Administered", 0) < coalesce(m."Quantity", 0);
