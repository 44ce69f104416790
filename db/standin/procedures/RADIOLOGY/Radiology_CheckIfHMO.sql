-- The account class of an admission (?1): 'P' when its account is carried by an
-- HMO, 'C' by another company, 'I' for the patient's own account.
SELECT CASE WHEN c."IsHMO" = 1 THEN 'P'
            WHEN p."AccountNum" <> p."HospNum" THEN 'C'
            ELSE 'I' END AS "Class",
       p."AccountNum"
FROM "PATIENT_DATA.tbPatient" p
LEFT JOIN "BUILD_FILE.tbCoCompany" c ON c."AccountNum" = p."AccountNum"
WHERE p."IDNum" = ?1;
