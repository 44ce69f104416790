-- Records one set of vital signs of the admission ?1 taken at ?2: blood
-- pressure ?3, temperature ?4, pulse ?5, respiration ?6, the confirming nurse
-- ?7, oxygen saturation ?8, the monitoring protocol ?9 and its number ?10;
-- ?11 ("DONE") and ?12 belong to the monitoring marker; ?13 the remark, when
-- the station keeps remarks. The database numbers the entry.
INSERT INTO "STATION.tbNurseVitalSigns"
    ("IDNUM", "TRANSDATE", "BP", "TEMPERATURE", "PULSERATE", "RESPRATE", "NInitial", "O2Sat", "Protocol",
     "ProcItemID", "Remarks3")
VALUES (?1, ts_datetime(?2), ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?13);
