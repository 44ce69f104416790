-- The amount of the remote-control charges of an admission (?1) not yet credited
-- (null when there are none).
SELECT sum(r."Amount") AS "Amount"
FROM "STATION.tbNurseRemoteControlCharges" r
WHERE r."IDNum" = ?1 AND trim(coalesce(r."CreditRefNum", '')) = '';
