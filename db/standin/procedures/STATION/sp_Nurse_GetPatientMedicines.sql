-- The medicine lines of the admission ?1, by drug name: code, name, frequency,
-- quantity posted, quantity administered, request number, quantity received
-- from the patient, the doctor's order date, the unused or going-home quantity
-- of the stock-card entry that posted the line, and that entry's sequence and
-- reference numbers.
SELECT m."ItemID" AS "Code", coalesce(i."Description", m."ItemID") AS "Description",
       coalesce(m."Frequency", '') AS "Frequency", coalesce(m."Quantity", 0) AS "Qty",
       coalesce(m."Administered", 0) AS "Administered", m."RequestNum" AS "Requestnum",
       coalesce(m."QtyFromPatient", 0) AS "QtyFromPatient", m."OrderDate" AS "OrderDate",
       coalesce(s."QuantityRec", 0) AS "Unused", m."SequenceNumber" AS "SequenceNumber", m."RefNum" AS "RefNum"
FROM "STATION.tbNursePatientMedicines" m
LEFT OUTER JOIN "INVENTORY.tbInvMaster" i ON i."ItemID" = m."ItemID"
LEFT OUTER JOIN "INVENTORY.tbInvStockcard" s ON s."SequenceNumber" = m."SequenceNumber" AND s."RefNum" = m."RefNum"
WHERE m."IDNum" = ?1
ORDER BY coalesce(i."Description", m."ItemID"), m."RequestNum";
