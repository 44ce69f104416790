-- The take-home medicine requests of an admission (?1 hospital number, ?2
-- admission number, ?3 the station asking), oldest first. The status, second to
-- last, reads 'PENDING', 'REVOKED', or the charge slip the pharmacy processed the
-- line under; the request number comes last. The requests of every station
-- are listed (a patient moved keeps his requests in sight); the station is taken
-- and not filtered on.
SELECT h."RevenueID" AS "Dept.", h."ItemID" AS "Item. #", h."Description" AS "Item Description",
       h."Quantity" AS "QTY", h."Amount" AS "Amount",
       CASE WHEN h."RecordStatus" = 'R' THEN 'REVOKED'
            WHEN h."RecordStatus" = 'X' THEN coalesce(nullif(trim(h."ChargeSlip"), ''), 'PROCESSED')
            ELSE 'PENDING' END AS "Status",
       h."RequestNum" AS "Request #"
FROM "STATION.tbNurseHomeMeds" h
WHERE h."HospNum" = trim(?1) AND h."IDNum" = trim(?2) AND length(coalesce(?3, '')) >= 0
ORDER BY h."RequestDate", h."RequestNum";
