-- Brings the medicine list of the admission ?1 up to date with the pharmacy's
-- postings: every medicine the pharmacy has issued for it (a processed 'PH'
-- request of the logbook, or an issue on the stock card that names a request)
-- that the list does not hold yet is added, none of it administered; then each
-- line whose request the stock card names takes the net quantity issued for
-- it (issues less returns), the issue's dosage as its frequency, the date it
-- was posted and the stock-card entry that posted it.
INSERT INTO "STATION.tbNursePatientMedicines" ("IDNum", "RequestNum", "ItemID", "Quantity", "Administered", "QtyFromPatient")
SELECT l."IDNum", l."RequestNum", l."ItemID", l."Quantity", 0, 0
FROM "STATION.tbNurseLogBook" l
WHERE l."IDNum" = ?1 AND l."RevenueID" = 'PH' AND coalesce(l."RecordStatus", '') = 'X'
  AND NOT EXISTS (SELECT 1 FROM "STATION.tbNursePatientMedicines" m
                  WHERE m."IDNum" = l."IDNum" AND m."RequestNum" = l."RequestNum" AND m."ItemID" = l."ItemID");
INSERT INTO "STATION.tbNursePatientMedicines" ("IDNum", "RequestNum", "ItemID", "Quantity", "Administered", "QtyFromPatient")
SELECT s."IDNum", s."RequestNum", s."ItemID", 0, 0, 0
FROM "INVENTORY.tbInvStockcard" s
WHERE s."IDNum" = ?1 AND coalesce(s."RequestNum", '') <> '' AND s."Quantity" < 0
  AND NOT EXISTS (SELECT 1 FROM "STATION.tbNursePatientMedicines" m
                  WHERE m."IDNum" = s."IDNum" AND m."RequestNum" = s."RequestNum" AND m."ItemID" = s."ItemID")
GROUP BY s."IDNum", s."RequestNum", s."ItemID";
UPDATE "STATION.tbNursePatientMedicines"
SET "Quantity" = (SELECT -sum(s."Quantity") FROM "INVENTORY.tbInvStockcard" s
                  WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                    AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                    AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID"),
    "SequenceNumber" = (SELECT s."SequenceNumber" FROM "INVENTORY.tbInvStockcard" s
                        WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                          AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                          AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID" AND s."Quantity" < 0
                        ORDER BY s."TransDate", s."SequenceNumber" LIMIT 1),
    "RefNum" = (SELECT s."RefNum" FROM "INVENTORY.tbInvStockcard" s
                WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                  AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                  AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID" AND s."Quantity" < 0
                ORDER BY s."TransDate", s."SequenceNumber" LIMIT 1),
    "PostedDate" = (SELECT min(s."TransDate") FROM "INVENTORY.tbInvStockcard" s
                    WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                      AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                      AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID" AND s."Quantity" < 0),
    "Frequency" = coalesce("Frequency",
                           (SELECT s."DosageID" FROM "INVENTORY.tbInvStockcard" s
                            WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                              AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                              AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID" AND s."Quantity" < 0
                            ORDER BY s."TransDate" LIMIT 1))
WHERE "IDNum" = ?1
  AND EXISTS (SELECT 1 FROM "INVENTORY.tbInvStockcard" s
              WHERE s."IDNum" = "STATION.tbNursePatientMedicines"."IDNum"
                AND s."RequestNum" = "STATION.tbNursePatientMedicines"."RequestNum"
                AND s."ItemID" = "STATION.tbNursePatientMedicines"."ItemID" AND s."Quantity" < 0);
