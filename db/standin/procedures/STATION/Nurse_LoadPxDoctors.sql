-- The further doctors of the admission ?1 (attending doctors 3 to 25, or the
-- referral and referring doctors that some hospitals keep in their places):
-- the code of each and the doctor's name, "LASTNAME, FIRSTNAME MIDDLENAME".
SELECT
       coalesce(P."AttendingDr3", '') AS "ADr3Code",
       CASE coalesce(P."AttendingDr3", '') WHEN '' THEN '' ELSE coalesce(D3."LastName", '') || ', ' || coalesce(D3."FirstName", '') || ' ' || coalesce(D3."MiddleName", '') END AS "ADr3Name",
       coalesce(P."AttendingDr4", '') AS "ADr4Code",
       CASE coalesce(P."AttendingDr4", '') WHEN '' THEN '' ELSE coalesce(D4."LastName", '') || ', ' || coalesce(D4."FirstName", '') || ' ' || coalesce(D4."MiddleName", '') END AS "ADr4Name",
       coalesce(P."AttendingDr5", '') AS "ADr5Code",
       CASE coalesce(P."AttendingDr5", '') WHEN '' THEN '' ELSE coalesce(D5."LastName", '') || ', ' || coalesce(D5."FirstName", '') || ' ' || coalesce(D5."MiddleName", '') END AS "ADr5Name",
       coalesce(P."AttendingDr6", '') AS "ADr6Code",
       CASE coalesce(P."AttendingDr6", '') WHEN '' THEN '' ELSE coalesce(D6."LastName", '') || ', ' || coalesce(D6."FirstName", '') || ' ' || coalesce(D6."MiddleName", '') END AS "ADr6Name",
       coalesce(P."AttendingDr7", '') AS "ADr7Code",
       CASE coalesce(P."AttendingDr7", '') WHEN '' THEN '' ELSE coalesce(D7."LastName", '') || ', ' || coalesce(D7."FirstName", '') || ' ' || coalesce(D7."MiddleName", '') END AS "ADr7Name",
       coalesce(P."AttendingDr8", '') AS "ADr8Code",
       CASE coalesce(P."AttendingDr8", '') WHEN '' THEN '' ELSE coalesce(D8."LastName", '') || ', ' || coalesce(D8."FirstName", '') || ' ' || coalesce(D8."MiddleName", '') END AS "ADr8Name",
       coalesce(P."AttendingDr9", '') AS "ADr9Code",
       CASE coalesce(P."AttendingDr9", '') WHEN '' THEN '' ELSE coalesce(D9."LastName", '') || ', ' || coalesce(D9."FirstName", '') || ' ' || coalesce(D9."MiddleName", '') END AS "ADr9Name",
       coalesce(P."AttendingDr10", '') AS "ADr10Code",
       CASE coalesce(P."AttendingDr10", '') WHEN '' THEN '' ELSE coalesce(D10."LastName", '') || ', ' || coalesce(D10."FirstName", '') || ' ' || coalesce(D10."MiddleName", '') END AS "ADr10Name",
       coalesce(P."AttendingDr11", '') AS "ADr11Code",
       CASE coalesce(P."AttendingDr11", '') WHEN '' THEN '' ELSE coalesce(D11."LastName", '') || ', ' || coalesce(D11."FirstName", '') || ' ' || coalesce(D11."MiddleName", '') END AS "ADr11Name",
       coalesce(P."AttendingDr12", '') AS "ADr12Code",
       CASE coalesce(P."AttendingDr12", '') WHEN '' THEN '' ELSE coalesce(D12."LastName", '') || ', ' || coalesce(D12."FirstName", '') || ' ' || coalesce(D12."MiddleName", '') END AS "ADr12Name",
       coalesce(P."AttendingDr13", '') AS "ADr13Code",
       CASE coalesce(P."AttendingDr13", '') WHEN '' THEN '' ELSE coalesce(D13."LastName", '') || ', ' || coalesce(D13."FirstName", '') || ' ' || coalesce(D13."MiddleName", '') END AS "ADr13Name",
       coalesce(P."AttendingDr14", '') AS "ADr14Code",
       CASE coalesce(P."AttendingDr14", '') WHEN '' THEN '' ELSE coalesce(D14."LastName", '') || ', ' || coalesce(D14."FirstName", '') || ' ' || coalesce(D14."MiddleName", '') END AS "ADr14Name",
       coalesce(P."AttendingDr15", '') AS "ADr15Code",
       CASE coalesce(P."AttendingDr15", '') WHEN '' THEN '' ELSE coalesce(D15."LastName", '') || ', ' || coalesce(D15."FirstName", '') || ' ' || coalesce(D15."MiddleName", '') END AS "ADr15Name",
       coalesce(P."AttendingDr16", '') AS "ADr16Code",
       CASE coalesce(P."AttendingDr16", '') WHEN '' THEN '' ELSE coalesce(D16."LastName", '') || ', ' || coalesce(D16."FirstName", '') || ' ' || coalesce(D16."MiddleName", '') END AS "ADr16Name",
       coalesce(P."AttendingDr17", '') AS "ADr17Code",
       CASE coalesce(P."AttendingDr17", '') WHEN '' THEN '' ELSE coalesce(D17."LastName", '') || ', ' || coalesce(D17."FirstName", '') || ' ' || coalesce(D17."MiddleName", '') END AS "ADr17Name",
       coalesce(P."AttendingDr18", '') AS "ADr18Code",
       CASE coalesce(P."AttendingDr18", '') WHEN '' THEN '' ELSE coalesce(D18."LastName", '') || ', ' || coalesce(D18."FirstName", '') || ' ' || coalesce(D18."MiddleName", '') END AS "ADr18Name",
       coalesce(P."AttendingDr19", '') AS "ADr19Code",
       CASE coalesce(P."AttendingDr19", '') WHEN '' THEN '' ELSE coalesce(D19."LastName", '') || ', ' || coalesce(D19."FirstName", '') || ' ' || coalesce(D19."MiddleName", '') END AS "ADr19Name",
       coalesce(P."AttendingDr20", '') AS "ADr20Code",
       CASE coalesce(P."AttendingDr20", '') WHEN '' THEN '' ELSE coalesce(D20."LastName", '') || ', ' || coalesce(D20."FirstName", '') || ' ' || coalesce(D20."MiddleName", '') END AS "ADr20Name",
       coalesce(P."AttendingDr21", '') AS "ADr21Code",
       CASE coalesce(P."AttendingDr21", '') WHEN '' THEN '' ELSE coalesce(D21."LastName", '') || ', ' || coalesce(D21."FirstName", '') || ' ' || coalesce(D21."MiddleName", '') END AS "ADr21Name",
       coalesce(P."AttendingDr22", '') AS "ADr22Code",
       CASE coalesce(P."AttendingDr22", '') WHEN '' THEN '' ELSE coalesce(D22."LastName", '') || ', ' || coalesce(D22."FirstName", '') || ' ' || coalesce(D22."MiddleName", '') END AS "ADr22Name",
       coalesce(P."AttendingDr23", '') AS "ADr23Code",
       CASE coalesce(P."AttendingDr23", '') WHEN '' THEN '' ELSE coalesce(D23."LastName", '') || ', ' || coalesce(D23."FirstName", '') || ' ' || coalesce(D23."MiddleName", '') END AS "ADr23Name",
       coalesce(P."AttendingDr24", '') AS "ADr24Code",
       CASE coalesce(P."AttendingDr24", '') WHEN '' THEN '' ELSE coalesce(D24."LastName", '') || ', ' || coalesce(D24."FirstName", '') || ' ' || coalesce(D24."MiddleName", '') END AS "ADr24Name",
       coalesce(P."AttendingDr25", '') AS "ADr25Code",
       CASE coalesce(P."AttendingDr25", '') WHEN '' THEN '' ELSE coalesce(D25."LastName", '') || ', ' || coalesce(D25."FirstName", '') || ' ' || coalesce(D25."MiddleName", '') END AS "ADr25Name"
FROM "PATIENT_DATA.tbPatient" P
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D3 ON D3."DoctorID" = P."AttendingDr3"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D4 ON D4."DoctorID" = P."AttendingDr4"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D5 ON D5."DoctorID" = P."AttendingDr5"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D6 ON D6."DoctorID" = P."AttendingDr6"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D7 ON D7."DoctorID" = P."AttendingDr7"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D8 ON D8."DoctorID" = P."AttendingDr8"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D9 ON D9."DoctorID" = P."AttendingDr9"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D10 ON D10."DoctorID" = P."AttendingDr10"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D11 ON D11."DoctorID" = P."AttendingDr11"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D12 ON D12."DoctorID" = P."AttendingDr12"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D13 ON D13."DoctorID" = P."AttendingDr13"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D14 ON D14."DoctorID" = P."AttendingDr14"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D15 ON D15."DoctorID" = P."AttendingDr15"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D16 ON D16."DoctorID" = P."AttendingDr16"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D17 ON D17."DoctorID" = P."AttendingDr17"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D18 ON D18."DoctorID" = P."AttendingDr18"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D19 ON D19."DoctorID" = P."AttendingDr19"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D20 ON D20."DoctorID" = P."AttendingDr20"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D21 ON D21."DoctorID" = P."AttendingDr21"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D22 ON D22."DoctorID" = P."AttendingDr22"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D23 ON D23."DoctorID" = P."AttendingDr23"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D24 ON D24."DoctorID" = P."AttendingDr24"
LEFT OUTER JOIN "BUILD_FILE.tbCoDoctor" D25 ON D25."DoctorID" = P."AttendingDr25"
WHERE P."IDNum" = ?1;
