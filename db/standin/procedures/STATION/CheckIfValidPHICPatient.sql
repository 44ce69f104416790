-- A row when the patient of the admission or out-patient visit (?1) is a PhilHealth
-- member.
SELECT m."HospNum", m."MemberNumber"
FROM "PATIENT_DATA.tbMaster2" m
WHERE m."Philhealth" = '1'
  AND m."HospNum" IN (SELECT p."HospNum" FROM "PATIENT_DATA.tbPatient" p WHERE p."IDNum" = ?1
                      UNION
                      SELECT o."HospNum" FROM "PATIENT_DATA.tbOutPatient" o WHERE o."IDNum" = ?1);
