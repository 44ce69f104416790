-- The station acknowledges the new patient of the admission ?1 in the name of
-- the nurse ?2: the admission leaves the station's list of new patients.
UPDATE "STATION.tbNurseStationNotice"
SET "AcknowledgedDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), "AcknowledgedBy" = ?2
WHERE "IDNum" = ?1 AND "NoticeType" = 'NP' AND "AcknowledgedDate" IS NULL;
