-- Posts a diet order for the admission ?1 (hospital number ?2): diet ?3 ordered
-- at ?4 (text, "mm/dd/yyyy hh:mm:ss AM"), remarks ?5, by the nurse named ?6,
-- extra meal ?7 ('Y' or empty) and, from hospitals that counsel patients on
-- their diet, the counselling mark ?8 ('1' or '0'; left out by the others).
-- The order becomes the admission's current diet (an admission without its
-- ward row gets one).
INSERT INTO "STATION.tbNurseDietOrder" ("IDNum", "HospNum", "DietID", "OrderDate", "Remarks", "OrderedBy", "ExtraMeal", "isDietCounseling")
VALUES (?1, ?2, ?3, ts_datetime(?4), ?5, ?6, ?7, ?8);
UPDATE "PATIENT_DATA.tbPatient2"
SET "DietID" = ?3,
    "DietRemarks" = ?5,
    "isDietCounseling" = coalesce(?8, "isDietCounseling")
WHERE "IDNum" = ?1;
INSERT INTO "PATIENT_DATA.tbPatient2" ("IDNum", "HospNum", "DietID", "DietRemarks", "isDietCounseling")
SELECT ?1, ?2, ?3, ?5, ?8
WHERE NOT EXISTS (SELECT 1 FROM "PATIENT_DATA.tbPatient2" WHERE "IDNum" = ?1);
