-- Billing takes back the discharge order of the admission ?1: status 'R', revoked
-- by ?2 for the reason ?3, now.
UPDATE "STATION.tbNurseDischargeNotice"
SET "RecordStatus" = 'R', "RevokedBy" = ?2, "RevokeReason" = ?3, "RevokeDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
WHERE "IDNum" = trim(?1);
