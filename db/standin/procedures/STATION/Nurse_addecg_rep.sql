-- Stages an electrocardiogram for the heart station's printout: the 21
-- values in order (readings, patient, result date, doctors); the admission
-- (?12) keeps one staged row, the latest.
DELETE FROM "STATION.tbNurseECGRep" WHERE "IDNum" = ?12;
INSERT INTO "STATION.tbNurseECGRep" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16,
                                            ?17, ?18, ?19, ?20, ?21);
