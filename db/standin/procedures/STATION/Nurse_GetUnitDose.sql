-- The unit-dose lines of the admission ?1 in the order they were started: the
-- medicine, the line's key, the quantity, how often, the route, and whether
-- the line continues ("YES"), was discontinued ("NO") or waits for the
-- pharmacy (no mark).
SELECT coalesce(M."Description", U."ItemID") AS "Medicine",
       U."UnitDoseID" AS "Line",
       U."Quantity" AS "Qty",
       U."Frequency" AS "Frequency",
       U."Route" AS "Route",
       CASE WHEN trim(coalesce(U."Status", '')) = '' THEN 'YES'
            WHEN U."Status" = 'R' THEN 'NO'
            ELSE '' END AS "Continue"
FROM "STATION.tbNurseUnitDose" U
LEFT JOIN "INVENTORY.tbInvMaster" M ON M."ItemID" = U."ItemID"
WHERE U."IDNum" = ?1
ORDER BY U."StartDate", U."UnitDoseID";
