-- Brings the medicine list of the admission ?1 up to date: every medicine the
-- pharmacy has issued for it (a processed 'PH' request of the logbook) that the
-- list does not hold yet is added, none of it administered.
INSERT INTO "STATION.tbNursePatientMedicines" ("IDNum", "RequestNum", "ItemID", "Quantity", "Administered")
SELECT l."IDNum", l."RequestNum", l."ItemID", l."Quantity", 0
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'PH' AND coalesce(l."RecordStatus", '') = 'X'
  AND NOT EXISTS (SELECT 1 FROM "STATION.tbNursePatientMedicines" m
                  WHERE m."IDNum" = l."IDNum" AND m."RequestNum" = l."RequestNum" AND m."ItemID" = l."ItemID");
