-- The postings of the medicine ?2 to the admission ?1, oldest first: when it
-- was posted (the stock card's date, else the pharmacy's processing of the
-- request), drug name, drug code, quantity posted, quantity administered and
-- the request number.
SELECT coalesce(m."PostedDate", l."ProcessDate", l."RequestDate") AS "TransDate",
       coalesce(i."Description", m."ItemID") AS "DrugName", m."ItemID" AS "DrugCode",
       coalesce(m."Quantity", 0) AS "Qty", coalesce(m."Administered", 0) AS "Administered",
       m."RequestNum" AS "Requestnum"
FROM "STATION.tbNursePatientMedicines" m
LEFT OUTER JOIN "INVENTORY.tbInvMaster" i ON i."ItemID" = m."ItemID"
LEFT OUTER JOIN "STATION.tbNurseLogBook" l ON l."RequestNum" = m."RequestNum" AND l."ItemID" = m."ItemID"
WHERE m."IDNum" = ?1 AND m."ItemID" = ?2
ORDER BY 1, m."RequestNum";
