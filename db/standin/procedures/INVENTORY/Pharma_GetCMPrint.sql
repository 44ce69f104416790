-- The item lines of a credit memo (?2) of an account (?1) for its slip: the item,
-- the quantity and amount returned, the charge slip it was issued on (RefNum),
-- who encoded the return (Encoder) and the name of that employee (DispenserName).
SELECT coalesce(e."LastName" || ', ' || e."FirstName", s."UserID") AS "DispenserName",
       s."UserID" AS "Encoder", s."ItemID" AS "ItemID", s."Quantity" AS "Quantity",
       s."Amount" AS "Amount", s."ChargeSlip" AS "RefNum"
FROM "INVENTORY.tbInvStockcard" s
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" e ON e."EmployeeID" = s."UserID"
WHERE s."IDNum" = ?1 AND s."CreditMemoNum" = ?2
ORDER BY s."SequenceNumber";
