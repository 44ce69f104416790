-- Whether late charges may still be posted to an admission or an out-patient
-- visit (?1, a visit's number ending in "B"): billing opens the account for them
-- (LateCharges 1) until it is invoiced. No row for a number of neither.
SELECT CASE WHEN coalesce(p."LateCharges", 0) = 1 THEN 1 ELSE 0 END AS "IsReceivableUpdate"
FROM "PATIENT_DATA.tbPatient" p
WHERE p."IDNum" = ?1
UNION ALL
SELECT CASE WHEN coalesce(o."LateCharges", 0) = 1 THEN 1 ELSE 0 END AS "IsReceivableUpdate"
FROM "PATIENT_DATA.tbOutPatient" o
WHERE o."IDNum" = ?1;
