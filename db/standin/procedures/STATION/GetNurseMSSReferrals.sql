-- The referrals to the medical social service of the station ?1's patients
-- still admitted, newest first: number, admission, patient, when, the
-- referring nurse, the status in words, hospital number and the service's
-- remarks.
SELECT r."ReferralNo", r."Idnum" AS "Admission No.",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient",
       r."ReferralDate" AS "Referral Date",
       coalesce(trim(e."LastName") || ', ' || trim(coalesce(e."FirstName", '')), r."UserID") AS "Referred By",
       CASE upper(coalesce(r."STATUS", 'P'))
           WHEN 'P' THEN 'PENDING' WHEN 'R' THEN 'REVOKED' WHEN 'I' THEN 'INCLUDE TO BILL'
           WHEN 'C' THEN 'CASH-BASIS' WHEN 'D' THEN 'DISAPPROVED' ELSE r."STATUS" END AS "Status",
       r."HospNum", coalesce(r."MSSRemarks", '') AS "MSS Remarks"
FROM "STATION.tbNurseMSSReferral" r
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = r."Idnum" AND p."DcrDate" IS NULL
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = r."HospNum"
LEFT JOIN "PASSWORD.tbPasswordMaster" e ON e."EmployeeID" = r."UserID"
WHERE r."StationID" = ?1
ORDER BY r."ReferralDate" DESC, r."ReferralNo" DESC;
