-- Revokes the assessment ?2 of the admission ?1: every line of it gets status
-- 'R', the nurse who revoked it (?3), when, and the reason given (?4). A line
-- the cashier has processed meanwhile (receipt issued) stays as it is.
UPDATE "BILLING.tbCashAssessment"
SET "RecordStatus" = 'R', "RevokedBy" = ?3, "RevokedDate" = datetime('now', 'localtime'), "RevokeReason" = ?4
WHERE "IDNum" = ?1 AND "RefNum" = ?2
  AND trim(coalesce("ORNumber", '')) = ''
  AND coalesce("RecordStatus", '') <> 'R';
