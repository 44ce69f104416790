-- Whether late charges may still be posted to an admission (?1): billing opens the
-- account for them (LateCharges 1) until it is invoiced.
SELECT CASE WHEN coalesce(p."LateCharges", 0) = 1 THEN 1 ELSE 0 END AS "IsReceivableUpdate"
FROM "PATIENT_DATA.tbPatient" p
WHERE p."IDNum" = ?1;
