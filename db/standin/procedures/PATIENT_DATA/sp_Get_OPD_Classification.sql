-- The rate class of an out-patient visit (?1).
SELECT o."OPDClass" AS "RateType"
FROM "PATIENT_DATA.tbOutPatient" o
WHERE o."IDNum" = ?1;
