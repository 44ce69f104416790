-- The stock-card movements of a posting (mode ?2 = 3, the only mode the station
-- asks for): the issues and returns of the medicine ?3 for the request ?4 of the
-- admission ?1, oldest first, in 13 columns: date, reference number, who issued
-- it, location, item, "ISSUE" or "RETURN", quantity, amount, request number,
-- sequence number, description, dosage and admission.
SELECT s."TransDate" AS "TransDate", s."RefNum" AS "RefNum",
       trim(coalesce(e."LastName" || ', ' || e."FirstName", s."UserID", '')) AS "IssuedBy",
       s."LocationID" AS "LocationID", s."ItemID" AS "ItemID",
       CASE WHEN s."Quantity" < 0 THEN 'ISSUE' ELSE 'RETURN' END AS "Transaction",
       abs(s."Quantity") AS "Qty", coalesce(s."Amount", 0) AS "Amount", s."RequestNum" AS "RequestNum",
       s."SequenceNumber" AS "SequenceNumber", coalesce(i."Description", s."ItemID") AS "Description",
       coalesce(s."DosageID", '') AS "Dosage", s."IDNum" AS "IDNum"
FROM "INVENTORY.tbInvStockcard" s
LEFT OUTER JOIN "INVENTORY.tbInvMaster" i ON i."ItemID" = s."ItemID"
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" e ON e."EmployeeID" = s."UserID"
WHERE CAST(?2 AS INTEGER) = 3 AND s."IDNum" = ?1 AND s."ItemID" = ?3 AND s."RequestNum" = ?4
ORDER BY s."TransDate", s."SequenceNumber";
