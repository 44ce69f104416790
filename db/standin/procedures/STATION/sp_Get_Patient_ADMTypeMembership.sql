-- The insurer membership of the admission ?1 (empty for a patient who is no
-- member) and the type of the admission.
SELECT coalesce(p."PHICMembership", '') AS "Membership",
       coalesce(t."AdmissionType", '') AS "ADMType"
FROM "PATIENT_DATA.tbPatient2" p
LEFT JOIN "BUILD_FILE.tbCoAdmissionType" t ON t."AdmissionTypeID" = p."AdmissionTypeID"
WHERE p."IDNum" = ?1;
