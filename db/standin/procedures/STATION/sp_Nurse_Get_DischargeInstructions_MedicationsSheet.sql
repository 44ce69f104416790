-- The stored discharge-instruction sheet of the admission ?1 with the patient's
-- details it shows: civil status, sex, age in years at admission (null without a
-- birth date), attending physician, final diagnosis, the clinic's contact
-- number and the follow-up laboratory instruction of version 3, and the New
-- sheet's diet, allergies, agency referral and activities of daily living. No
-- row while the admission has no sheet.
SELECT m."CivilStatus", m."Sex",
       CASE WHEN m."BirthDate" IS NULL THEN NULL
            ELSE CAST(strftime('%Y', coalesce(p."AdmDate", 'now')) AS INTEGER) - CAST(strftime('%Y', m."BirthDate") AS INTEGER)
                 - (strftime('%m-%d', coalesce(p."AdmDate", 'now')) < strftime('%m-%d', m."BirthDate")) END AS "Age",
       CASE WHEN d."DoctorID" IS NULL THEN ''
            ELSE trim(d."LastName") || ', ' || trim(coalesce(d."FirstName", '')) || ' ' || trim(coalesce(d."MiddleName", '')) END AS "Physician",
       h."FinalDiagnosis",
       s."Instructions", s."Medications", s."CheckUpTo", s."CheckUpInOn", s."TransNum",
       s."ClinicContact", s."FollowUpLab",
       s."Diet", s."FoodAllergy", s."DrugAllergy", s."AgencyReferral", s."Activity"
FROM "STATION.tbNurseDischargeInstructions" s
LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = s."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "PATIENT_DATA.tbPatientHistory" h ON h."IDNum" = s."IDNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = p."AttendingDr1"
WHERE s."IDNum" = ?1;
