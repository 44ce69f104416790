-- Enters one take-home medicine line of a patient as a pending request, under a
-- request number the database gives out from the numbers of the ward's requests
-- ('PH' + year and month of the request + a running number), which it answers as
-- RequestNum.
-- Arguments: ?1 hospital number, ?2 admission number, ?3 entry kind ('I'), ?4
-- item, ?5 amount, ?6 quantity, ?7 dosage code, ?8 (blank), ?9 request date
-- ("mm/dd/yyyy hh:mm:ss AM"), ?10 department ('PH'), ?11 requesting doctor's
-- code, ?12 (blank), ?13 user, ?14 remarks, ?15 description, ?16 station, ?17
-- STAT ('Y'/'N'), ?18 generic flag ('1'/'0'/empty), ?19 to ?21 ('0'), ?22 (0),
-- ?23 requesting doctor's name.
INSERT OR IGNORE INTO "STATION.tbNurseSequence" ("Name", "LastNum") VALUES ('REQUEST', 1000);
UPDATE "STATION.tbNurseSequence" SET "LastNum" = "LastNum" + 1 WHERE "Name" = 'REQUEST';
INSERT INTO "STATION.tbNurseHomeMeds" ("RequestNum", "HospNum", "IDNum", "RevenueID", "ItemID", "Description",
                                       "Quantity", "Amount", "DosageID", "RequestDate", "DoctorID", "DoctorName",
                                       "UserID", "Remarks", "StationID", "Stat", "IsGeneric", "RecordStatus")
SELECT upper(trim(?10)) || substr(ts_datetime(?9), 3, 2) || substr(ts_datetime(?9), 6, 2) || s."LastNum",
       ?1, ?2, ?10, ?4, ?15, ?6,
       CAST(replace(coalesce(nullif(trim(?5), ''), '0'), ',', '') AS REAL),
       nullif(trim(?7), ''), ts_datetime(?9), ?11, ?23, ?13, ?14, ?16, ?17, ?18, ''
FROM "STATION.tbNurseSequence" s WHERE s."Name" = 'REQUEST';
SELECT upper(trim(?10)) || substr(ts_datetime(?9), 3, 2) || substr(ts_datetime(?9), 6, 2) || s."LastNum" AS "RequestNum"
FROM "STATION.tbNurseSequence" s WHERE s."Name" = 'REQUEST';
