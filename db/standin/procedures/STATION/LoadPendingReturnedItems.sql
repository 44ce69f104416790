-- The return requests of an admission (?1), newest first, as the station's list
-- shows them: when, the charge slip, the item, how many, the amount, the status
-- ("PENDING" until the pharmacy acts, "REVOKED" by the station, else "POSTED")
-- and the credit memo.
SELECT c."RequestDate" AS "RequestDate", c."ChargeSlip" AS "ChargeSlip", c."ItemID" AS "ItemID",
       coalesce(m."Description", '') AS "Description", c."Quantity" AS "Quantity", c."Amount" AS "NetAmount",
       CASE WHEN coalesce(c."RecordStatus", '') = '' THEN 'PENDING'
            WHEN c."RecordStatus" = 'R' THEN 'REVOKED'
            ELSE 'POSTED' END AS "Status",
       c."CreditMemo" AS "CreditMemo"
FROM "INVENTORY.tbPharmaCommunication" c
LEFT OUTER JOIN "INVENTORY.tbInvMaster" m ON m."ItemID" = c."ItemID"
WHERE c."IDNum" = ?1
ORDER BY c."RequestDate" DESC;
