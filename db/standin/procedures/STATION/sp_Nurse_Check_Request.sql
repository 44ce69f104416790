-- The station, status and revocation or processing of a request (?1): a ward
-- request of the logbook, or a take-home medicine request.
SELECT "StationID", "RecordStatus", "RevokeBy", "RevokeDate", "ProcessBy", "ProcessDate"
FROM (SELECT l."StationID", l."RecordStatus", l."RevokeBy", l."RevokeDate", l."ProcessBy", l."ProcessDate",
             l."RequestDate"
      FROM "STATION.tbNurseLogBook" l
      WHERE l."RequestNum" = ?1
      UNION ALL
      SELECT h."StationID", h."RecordStatus", h."Revoke_UserID", h."Revoke_Date", h."ProcessBy", h."ProcessDate",
             h."RequestDate"
      FROM "STATION.tbNurseHomeMeds" h
      WHERE h."RequestNum" = ?1)
ORDER BY "RequestDate";
