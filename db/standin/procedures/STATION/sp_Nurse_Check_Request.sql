-- The station, status and revocation or processing of a request (?1).
SELECT l."StationID", l."RecordStatus", l."RevokeBy", l."RevokeDate", l."ProcessBy", l."ProcessDate"
FROM "STATION.tbNurseLogBook" l
WHERE l."RequestNum" = ?1
ORDER BY l."RequestDate";
