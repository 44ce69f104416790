-- Stores a pending referral of the admission ?1 (hospital number ?2, diagnosis
-- ?3) to the medical social service: the reasons ?4 to ?8 ('Y' or 'N'), the
-- others text ?9, by the nurse ?10 of the station ?11. The referral takes the
-- next number. Every number is written eight digits wide, so the greatest is
-- also the last in the key's order and is read from the key alone, however
-- many referrals the hospital keeps.
INSERT INTO "STATION.tbNurseMSSReferral"
    ("ReferralNo", "Idnum", "HospNum", "Diagnosis", "Tick1", "Tick2", "Tick3", "Tick4", "Tick5", "Others",
     "UserID", "StationID", "ReferralDate", "STATUS")
SELECT printf('%08d', coalesce(CAST((SELECT max("ReferralNo") FROM "STATION.tbNurseMSSReferral") AS INTEGER), 0) + 1),
       ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), 'P';
