-- Enters one exam request of a patient: a pending row (empty RecordStatus) in the
-- request logbook and one in the communication file, under a request number the
-- database gives out (department + year and month of the request + a running
-- number), which it answers as RequestNum.
-- Arguments: ?1 hospital number, ?2 admission number, ?3 entry kind ('I'), ?4 exam
-- or item, ?5 amount, ?6 quantity, ?7 dosage (frequency) of a medicine, else blank,
-- kept as DosageID and Frequency, ?8 laboratory section, ?9 request date
-- ("mm/dd/yyyy hh:mm:ss AM"), ?10 department, ?11 requesting doctor's code, ?12
-- (blank), ?13 user, ?14 remarks, ?15 description, ?16 station, ?17 STAT ('Y'/'N'),
-- ?18 ('0'), ?19 specimen, ?20 transplant and ?21 dialysis category, ?22 morning
-- pick-up ('1'/'0'), ?23 requesting doctor's name, ?24 portable machine (1/0),
-- ?25 reason, ?26 requesting and ?27 on-call doctor of the remarks; then either
-- ?28 the schedule date and time, or (hospitals that tag laboratory requests to
-- include with a previous sample) ?28 and ?29 (0), ?30 (empty), ?31 the to-include
-- flag ('1'/'0') and ?32 the schedule.
INSERT OR IGNORE INTO "STATION.tbNurseSequence" ("Name", "LastNum") VALUES ('REQUEST', 1000);
UPDATE "STATION.tbNurseSequence" SET "LastNum" = "LastNum" + 1 WHERE "Name" = 'REQUEST';
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description",
                                      "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "DoctorID",
                                      "DosageID", "Frequency")
SELECT upper(trim(?10)) || substr(ts_datetime(?9), 3, 2) || substr(ts_datetime(?9), 6, 2) || s."LastNum",
       ?2, ?1, ?10, ?4, ?15,
       CAST(replace(coalesce(nullif(trim(?6), ''), '1'), ',', '') AS REAL),
       CAST(replace(coalesce(nullif(trim(?5), ''), '0'), ',', '') AS REAL),
       ts_datetime(?9), ?16, ?13, '', ?11, nullif(trim(?7), ''), nullif(trim(?7), '')
FROM "STATION.tbNurseSequence" s WHERE s."Name" = 'REQUEST';
INSERT INTO "STATION.tbNurseCommunicationFile" ("RequestNum", "IDNum", "RevenueID", "ItemID", "Remarks", "Stat",
                                                "SpecimenID", "RequestDate", "ToInclude", "RecordStatus", "SectionID",
                                                "Description", "DoctorID", "DoctorName", "UserID", "StationID",
                                                "TransplantID", "DialysisID", "AMPickUp", "Portable", "Reason",
                                                "RequestingDoctor", "OnCallDoctor", "ScheduleDate", "Frequency")
SELECT upper(trim(?10)) || substr(ts_datetime(?9), 3, 2) || substr(ts_datetime(?9), 6, 2) || s."LastNum",
       ?2, ?10, ?4, ?14, ?17, ?19, ts_datetime(?9),
       CASE WHEN ?29 IS NULL THEN 0 ELSE CAST(coalesce(nullif(trim(?31), ''), '0') AS INTEGER) END,
       '', ?8, ?15, ?11, ?23, ?13, ?16, ?20, ?21,
       CAST(coalesce(nullif(trim(?22), ''), '0') AS INTEGER), coalesce(?24, 0), ?25, ?26, ?27,
       ts_datetime(nullif(trim(CASE WHEN ?29 IS NULL THEN ?28 ELSE ?32 END), '')), nullif(trim(?7), '')
FROM "STATION.tbNurseSequence" s WHERE s."Name" = 'REQUEST';
SELECT upper(trim(?10)) || substr(ts_datetime(?9), 3, 2) || substr(ts_datetime(?9), 6, 2) || s."LastNum" AS "RequestNum"
FROM "STATION.tbNurseSequence" s WHERE s."Name" = 'REQUEST';
