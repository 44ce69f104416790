-- Stages the stock movement of the inventory location ?1 for the period from
-- ?2 to ?3 (texts "mm/dd/yyyy"; an empty text leaves that end of the period
-- open): one row per item of the location's stock card, written anew for the
-- location. The inventory monitoring report reads them by location.
DELETE FROM "STATION.tbNurseInventoryMonitoring" WHERE "LocationID" = ?1;
INSERT INTO "STATION.tbNurseInventoryMonitoring" ("LocationID", "ItemID", "Description", "Beginning", "Received", "Issued", "Ending")
SELECT ?1, s."ItemID", coalesce(m."Description", s."ItemID"),
       sum(CASE WHEN nullif(?2, '') IS NOT NULL AND date(s."TransDate") < date(ts_datetime(?2)) THEN s."Quantity" ELSE 0 END),
       sum(CASE WHEN s."Quantity" > 0
                 AND (nullif(?2, '') IS NULL OR date(s."TransDate") >= date(ts_datetime(?2)))
                 AND (nullif(?3, '') IS NULL OR date(s."TransDate") <= date(ts_datetime(?3))) THEN s."Quantity" ELSE 0 END),
       sum(CASE WHEN s."Quantity" < 0
                 AND (nullif(?2, '') IS NULL OR date(s."TransDate") >= date(ts_datetime(?2)))
                 AND (nullif(?3, '') IS NULL OR date(s."TransDate") <= date(ts_datetime(?3))) THEN -s."Quantity" ELSE 0 END),
       sum(CASE WHEN nullif(?3, '') IS NULL OR date(s."TransDate") <= date(ts_datetime(?3)) THEN s."Quantity" ELSE 0 END)
FROM "INVENTORY.tbInvStockcard" s
LEFT JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = s."ItemID"
WHERE s."LocationID" = ?1
GROUP BY s."ItemID", m."Description";
SELECT count(*) AS "Items" FROM "STATION.tbNurseInventoryMonitoring" WHERE "LocationID" = ?1;
