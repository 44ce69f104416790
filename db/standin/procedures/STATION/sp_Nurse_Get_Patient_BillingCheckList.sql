-- The billing checklist of the admission ?1, one row per offered item in item
-- order: an empty picture column, the description, the item number and the
-- status ('2' checked/done when the last sent order stored it, else the item's
-- starting mark: '1' pending or '0' not marked).
SELECT '' AS "Mark", i."Description", i."ItemNo",
       CASE WHEN EXISTS (SELECT 1 FROM "STATION.tbNurse_BillingCheckList" c
                         WHERE c."IDNum" = ?1 AND c."ItemNo" = i."ItemNo") THEN '2'
            ELSE coalesce(nullif(trim(i."Pending"), ''), '0') END AS "Status"
FROM "STATION.tbNurse_BillingCheckListItems" i
WHERE coalesce(i."Status", 'A') = 'A'
ORDER BY i."ItemNo";
