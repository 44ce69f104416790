-- Writes the doctors of the admission ?1: ?2 attending doctor 1, ?3 attending
-- doctor 2, ?4 to ?6 attending doctors 3 to 5, ?7 the admitting and ?8 the
-- referring doctor, ?9 to ?28 the further doctors 6 to 25. An empty code
-- leaves the place empty. A doctor newly placed in any place but the first
-- is dated in STATION..TBUPDATEDRLOGS, the date the doctor was referred.
INSERT INTO "STATION.TBUPDATEDRLOGS" ("IDNUM")
SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM "STATION.TBUPDATEDRLOGS" WHERE "IDNUM" = ?1)
  AND EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1);
UPDATE "STATION.TBUPDATEDRLOGS" SET
    "DR2" = CASE WHEN coalesce(?3, '') <> '' AND coalesce((SELECT "AttendingDr2" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?3
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR2" END,
    "DR3" = CASE WHEN coalesce(?4, '') <> '' AND coalesce((SELECT "AttendingDr3" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?4
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR3" END,
    "DR4" = CASE WHEN coalesce(?5, '') <> '' AND coalesce((SELECT "AttendingDr4" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?5
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR4" END,
    "DR5" = CASE WHEN coalesce(?6, '') <> '' AND coalesce((SELECT "AttendingDr5" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?6
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR5" END,
    "DR16" = CASE WHEN coalesce(?7, '') <> '' AND coalesce((SELECT "AdmittingDr" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?7
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR16" END,
    "DR17" = CASE WHEN coalesce(?8, '') <> '' AND coalesce((SELECT "ReferringDr" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?8
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR17" END,
    "DR6" = CASE WHEN coalesce(?9, '') <> '' AND coalesce((SELECT "AttendingDr6" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?9
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR6" END,
    "DR7" = CASE WHEN coalesce(?10, '') <> '' AND coalesce((SELECT "AttendingDr7" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?10
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR7" END,
    "DR8" = CASE WHEN coalesce(?11, '') <> '' AND coalesce((SELECT "AttendingDr8" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?11
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR8" END,
    "DR9" = CASE WHEN coalesce(?12, '') <> '' AND coalesce((SELECT "AttendingDr9" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?12
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR9" END,
    "DR10" = CASE WHEN coalesce(?13, '') <> '' AND coalesce((SELECT "AttendingDr10" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?13
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR10" END,
    "DR11" = CASE WHEN coalesce(?14, '') <> '' AND coalesce((SELECT "AttendingDr11" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?14
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR11" END,
    "DR12" = CASE WHEN coalesce(?15, '') <> '' AND coalesce((SELECT "AttendingDr12" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?15
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR12" END,
    "DR13" = CASE WHEN coalesce(?16, '') <> '' AND coalesce((SELECT "AttendingDr13" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?16
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR13" END,
    "DR14" = CASE WHEN coalesce(?17, '') <> '' AND coalesce((SELECT "AttendingDr14" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?17
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR14" END,
    "DR15" = CASE WHEN coalesce(?18, '') <> '' AND coalesce((SELECT "AttendingDr15" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?18
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR15" END,
    "DR18" = CASE WHEN coalesce(?19, '') <> '' AND coalesce((SELECT "AttendingDr16" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?19
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR18" END,
    "DR19" = CASE WHEN coalesce(?20, '') <> '' AND coalesce((SELECT "AttendingDr17" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?20
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR19" END,
    "DR20" = CASE WHEN coalesce(?21, '') <> '' AND coalesce((SELECT "AttendingDr18" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?21
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR20" END,
    "DR21" = CASE WHEN coalesce(?22, '') <> '' AND coalesce((SELECT "AttendingDr19" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?22
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR21" END,
    "DR22" = CASE WHEN coalesce(?23, '') <> '' AND coalesce((SELECT "AttendingDr20" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?23
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR22" END,
    "DR23" = CASE WHEN coalesce(?24, '') <> '' AND coalesce((SELECT "AttendingDr21" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?24
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR23" END,
    "DR24" = CASE WHEN coalesce(?25, '') <> '' AND coalesce((SELECT "AttendingDr22" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?25
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR24" END,
    "DR25" = CASE WHEN coalesce(?26, '') <> '' AND coalesce((SELECT "AttendingDr23" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?26
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR25" END,
    "DR26" = CASE WHEN coalesce(?27, '') <> '' AND coalesce((SELECT "AttendingDr24" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?27
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR26" END,
    "DR27" = CASE WHEN coalesce(?28, '') <> '' AND coalesce((SELECT "AttendingDr25" FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1), '') <> ?28
                 THEN strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') ELSE "DR27" END
WHERE "IDNUM" = ?1;
UPDATE "PATIENT_DATA.tbPatient" SET
    "AttendingDr1" = nullif(?2, ''),
    "AttendingDr2" = nullif(?3, ''),
    "AttendingDr3" = nullif(?4, ''),
    "AttendingDr4" = nullif(?5, ''),
    "AttendingDr5" = nullif(?6, ''),
    "AdmittingDr" = nullif(?7, ''),
    "ReferringDr" = nullif(?8, ''),
    "AttendingDr6" = nullif(?9, ''),
    "AttendingDr7" = nullif(?10, ''),
    "AttendingDr8" = nullif(?11, ''),
    "AttendingDr9" = nullif(?12, ''),
    "AttendingDr10" = nullif(?13, ''),
    "AttendingDr11" = nullif(?14, ''),
    "AttendingDr12" = nullif(?15, ''),
    "AttendingDr13" = nullif(?16, ''),
    "AttendingDr14" = nullif(?17, ''),
    "AttendingDr15" = nullif(?18, ''),
    "AttendingDr16" = nullif(?19, ''),
    "AttendingDr17" = nullif(?20, ''),
    "AttendingDr18" = nullif(?21, ''),
    "AttendingDr19" = nullif(?22, ''),
    "AttendingDr20" = nullif(?23, ''),
    "AttendingDr21" = nullif(?24, ''),
    "AttendingDr22" = nullif(?25, ''),
    "AttendingDr23" = nullif(?26, ''),
    "AttendingDr24" = nullif(?27, ''),
    "AttendingDr25" = nullif(?28, '')
WHERE "IDNum" = ?1;
