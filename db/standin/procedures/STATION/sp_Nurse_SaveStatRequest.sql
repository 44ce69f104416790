-- Puts one laboratory request of the batch being sent on the nurse's list, which
-- the laboratory request form prints: ?1 exam, ?2 specimen, ?3 section, ?4 user,
-- ?5 STAT ('Y'/'N'), ?6 station, ?7 request date ("mm/dd/yyyy hh:mm:ss AM").
INSERT INTO "STATION.tbNurse_StatRequest" ("ExamID", "SpecimenID", "SectionID", "UserID", "Stat", "StationID", "RequestDate")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ts_datetime(?7));
