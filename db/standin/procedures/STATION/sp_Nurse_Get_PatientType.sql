-- Whether the patient of an admission (?1) is a special patient; ?2 is the in/out
-- class: "O" reads the out-patient visit, anything else the admission.
SELECT p."IsSpecial" AS "isSpecial"
FROM "PATIENT_DATA.tbPatient2" p
WHERE p."IDNum" = ?1 AND ?2 <> 'O'
UNION ALL
SELECT o."IsSpecial"
FROM "PATIENT_DATA.tbOutPatient" o
WHERE o."IDNum" = ?1 AND ?2 = 'O';
