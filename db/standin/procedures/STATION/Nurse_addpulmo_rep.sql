-- Stages a pulmonary function result for the heart station's printout: the
-- 12 values in order; the admission (?12) keeps one staged row, the latest.
DELETE FROM "STATION.tbNursePulmoRep" WHERE "IDNum" = ?12;
INSERT INTO "STATION.tbNursePulmoRep" VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12);
