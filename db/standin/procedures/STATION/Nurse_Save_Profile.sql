-- The nurse's profile of the patient ?1 in the admission ?2: brief history
-- ?3, the examination ?4 to ?12 (skin, head and neck, thorax, abdomen,
-- extremities, lymph nodes, genitalia, rectal, neurological), past history
-- codes ?13 to ?16, personal and social ?17 to ?19, family ?20 to ?23, the
-- moment ?24 and nurse ?25, family history in words ?26, other examination
-- data ?27, past history in words ?28, ?29 to ?31 unused, the course in the
-- ward ?32. The row is written whole; the review of systems stays.
INSERT INTO "STATION.tbNurseProfile" ("HospNum", "IDNum")
SELECT ?1, ?2 WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbNurseProfile" WHERE "HospNum" = ?1 AND "IDNum" = ?2);
UPDATE "STATION.tbNurseProfile"
SET "BriefHistory" = ?3, "PEskin" = ?4, "PEheadneck" = ?5, "PEthorax" = ?6, "PEabdomen" = ?7,
    "PEextremeties" = ?8, "PElympnodes" = ?9, "PEgenitalia" = ?10, "PErectal" = ?11, "PEneurological" = ?12,
    "PH1" = ?13, "PH2" = ?14, "PH3" = ?15, "PH4" = ?16, "PSH1" = ?17, "PSH2" = ?18, "PSH3" = ?19,
    "FH1" = ?20, "FH2" = ?21, "FH3" = ?22, "FH4" = ?23, "TransDate" = ts_datetime(?24), "UserID" = ?25,
    "Others" = ?26, "PEOthers" = ?27, "PastHistory" = ?28, "CourseWard" = ?32
WHERE "HospNum" = ?1 AND "IDNum" = ?2;
