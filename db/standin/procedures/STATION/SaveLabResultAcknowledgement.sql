-- The station acknowledges a patient's laboratory result as received: ?1 the
-- admission, ?2 the hospital number, ?3 the result's laboratory identifier,
-- ?4 the department ('LB'), ?5 the result's key from the list, ?6 the
-- validated nurse. Who and when are stored; the patient moves from the
-- awaiting list to the received one.
UPDATE "STATION.tbNurseStationNotice"
SET "AcknowledgedBy" = ?6, "AcknowledgedDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
WHERE "NoticeType" = 'LR' AND "AcknowledgedDate" IS NULL AND "IDNum" = ?1
  AND coalesce(?4, 'LB') = 'LB'
  AND coalesce("RefNum", '') = coalesce(nullif(?5, ''), nullif(?3, ''), coalesce("RefNum", ''));
