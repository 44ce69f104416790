-- Whether billing has put the admission (?1) on cash basis for a department
-- (?2) without a flag of its own on tbPatient2: CashBasis 1 when it has, and
-- the department's name for the nurse's message. No row for an unknown
-- admission or department.
SELECT CASE WHEN coalesce(cb."CashBasis", 0) <> 0 THEN 1 ELSE 0 END AS "CashBasis",
       r."ItemName" AS "Department"
FROM "PATIENT_DATA.tbPatient" p
JOIN "BUILD_FILE.tbCoRevenueCode" r ON r."RevenueID" = ?2
LEFT JOIN "PATIENT_DATA.tbPatientCashBasis" cb ON cb."IDNum" = p."IDNum" AND cb."RevenueID" = r."RevenueID"
WHERE p."IDNum" = ?1;
