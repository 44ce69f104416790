-- The administrations of the medicine line (admission ?1, medicine ?2, request
-- ?3), oldest first: when each was entered and given, the nurse who gave it,
-- the quantity and the remarks.
SELECT a."TransDate" AS "DateEntered", a."AdministeredDate" AS "DateAdministered",
       trim(coalesce(e."LastName" || ', ' || e."FirstName", a."UserID", '')) AS "AdministeredBy",
       a."Quantity" AS "Qty", coalesce(a."Remarks", '') AS "Remarks"
FROM "STATION.tbNurse_AdministeredMedicines" a
LEFT OUTER JOIN "PASSWORD.tbPasswordMaster" e ON e."EmployeeID" = a."UserID"
WHERE a."IDNum" = ?1 AND a."ItemID" = ?2 AND a."RequestNum" = ?3
ORDER BY a."AdministeredDate", a."TransNum";
