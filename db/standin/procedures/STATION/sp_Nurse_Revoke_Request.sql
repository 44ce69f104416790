-- Revokes the request ?1 while no department has acted on it: status "R",
-- the nurse who revoked it (?2) and when, the reason given (?3) and the
-- station that revoked it (?4). A request processed or revoked meanwhile
-- stays as it is.
UPDATE "STATION.tbNurseLogBook"
SET "RecordStatus" = 'R', "RevokeBy" = ?2, "RevokeDate" = datetime('now', 'localtime'),
    "RevokeReason" = ?3, "RevokeStationID" = ?4
WHERE "RequestNum" = ?1 AND trim(coalesce("RecordStatus", '')) = '';
