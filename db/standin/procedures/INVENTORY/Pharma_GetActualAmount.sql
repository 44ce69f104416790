-- The unit amount a patient was charged for an item (?2) on a charge slip (?1):
-- the slip's issue lines of the item, their amount over their quantity. No row
-- when the item was not issued on the slip.
SELECT sum(s."Amount") / sum(-s."Quantity") AS "Amount"
FROM "INVENTORY.tbInvStockcard" s
WHERE s."RefNum" = ?1 AND s."ItemID" = ?2 AND s."Quantity" < 0
GROUP BY s."RefNum", s."ItemID";
