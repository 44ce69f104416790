-- The allergy record of the patient ?1: codes ?2 to ?6 are AllergyID1 to 5,
-- ?7 the allergies in the nurse's words, ?8 to ?14 AllergyID6 to 12. One
-- record per patient, replaced whole.
DELETE FROM "PATIENT_DATA.tbMasterAllergies" WHERE "HospNum" = ?1;
INSERT INTO "PATIENT_DATA.tbMasterAllergies"
    ("HospNum", "AllergyID1", "AllergyID2", "AllergyID3", "AllergyID4", "AllergyID5", "Others",
     "AllergyID6", "AllergyID7", "AllergyID8", "AllergyID9", "AllergyID10", "AllergyID11", "AllergyID12")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14);
