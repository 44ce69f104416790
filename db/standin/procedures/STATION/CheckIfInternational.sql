-- Whether the patient of an admission (?1) is an international patient: one whose
-- nationality is given and is not the country's own ('LOCAL').
SELECT CASE WHEN trim(coalesce(m."Nationality", '')) NOT IN ('', 'LOCAL') THEN 'Y' ELSE 'N' END AS "isInternational"
FROM "PATIENT_DATA.tbPatient" p
JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE p."IDNum" = ?1;
