-- The patients admitted to a station (?1), one row per admission, for the station's
-- patient list; narrowed by the beginning of the last name (?2), of the hospital
-- number (?3) or of the admission number (?4) when one is given (blank: no filter).
-- The fifth argument (?5) is accepted, as the server's version takes it, and changes
-- nothing.
--
-- Fields, in the order the list shows them:
--   IDNum .. AttendingDoctor   admission, patient, dates, room, doctor
--   CashBasis        '1' when billing placed any department of the account on cash
--                    basis, '0' when none; NULL (blank) while billing has not yet
--                    written the admission's billing row
--   CashBasisRemarks billing's note to the station about the cash-basis account
--   ForDischarge     'Y' once the final discharge order went to billing ('F') or
--                    billing printed it ('P'), else 'N'
--   Expired          'Y' when the admission's result is "died" (code 4), else 'N'
--   Account          the paying account: the company or HMO, or PERSONAL
--   Diet             the current diet order
--   PendingRequests  'Y' while a request of the logbook waits for its department
SELECT p."IDNum",
       m."LastName",
       m."FirstName",
       m."MiddleName",
       p."AdmDate",
       p."DcrDate",
       p."BillingDate",
       p."RoomID",
       m."BirthDate",
       m."Sex",
       p."HospNum",
       CASE WHEN d."DoctorID" IS NULL THEN ''
            ELSE 'DR. ' || coalesce(d."LastName", '') || ', ' || coalesce(d."FirstName", '') END AS "AttendingDoctor",
       CASE WHEN p2."IDNum" IS NULL THEN NULL
            WHEN 0 IN (coalesce(p2."OkeyNS", 1), coalesce(p2."OkeyLab", 1), coalesce(p2."OkeyXray", 1),
                       coalesce(p2."OkeyUltra", 1), coalesce(p2."OkeyCT", 1), coalesce(p2."OkeyMRI", 1),
                       coalesce(p2."OkeyMammo", 1), coalesce(p2."OkeyHS", 1), coalesce(p2."OkeyNU", 1),
                       coalesce(p2."OkeyPT", 1), coalesce(p2."OkeyRTS", 1), coalesce(p2."OkeyAU", 1),
                       coalesce(p2."OkeyPH", 1), coalesce(p2."OkeyCS", 1)) THEN '1'
            ELSE '0' END AS "CashBasis",
       p2."CashBasisRemarks",
       CASE WHEN EXISTS (SELECT 1 FROM "STATION.tbNurseDischargeNotice" n
                         WHERE n."IDNum" = p."IDNum" AND n."RecordStatus" IN ('F', 'P'))
            THEN 'Y' ELSE 'N' END AS "ForDischarge",
       CASE WHEN p."ResultID" = '4' THEN 'Y' ELSE 'N' END AS "Expired",
       CASE WHEN coalesce(p."AccountNum", '') = '' OR p."AccountNum" = p."HospNum" THEN 'PERSONAL'
            ELSE coalesce(c."Company", p."AccountNum") END AS "Account",
       coalesce(diet."Diet", '') AS "Diet",
       CASE WHEN EXISTS (SELECT 1 FROM "STATION.tbNurseLogBook" l
                         WHERE l."IDNum" = p."IDNum" AND coalesce(l."RecordStatus", '') = '')
            THEN 'Y' ELSE 'N' END AS "PendingRequests"
FROM "BUILD_FILE.tbCoRoom" r
JOIN "PATIENT_DATA.tbPatient" p ON p."RoomID" = r."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "PATIENT_DATA.tbPatient2" p2 ON p2."IDNum" = p."IDNum"
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = p."AttendingDr1"
LEFT JOIN "BUILD_FILE.tbCoCompany" c ON c."AccountNum" = p."AccountNum"
LEFT JOIN "BUILD_FILE.tbCoDiet" diet ON diet."DietID" = p2."DietID"
WHERE r."StationID" = trim(?1)
  AND p."DcrDate" IS NULL
  AND (trim(coalesce(?2, '')) = '' OR m."LastName" LIKE trim(?2) || '%')
  AND (trim(coalesce(?3, '')) = '' OR p."HospNum" LIKE trim(?3) || '%')
  AND (trim(coalesce(?4, '')) = '' OR p."IDNum" LIKE trim(?4) || '%')
  AND (?5 IS NULL OR ?5 IS NOT NULL)
ORDER BY m."LastName", m."FirstName", p."IDNum";
