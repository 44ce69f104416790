-- A row when the final discharge order of the admission (?1) was sent more than 24
-- hours ago by the server's clock: its case-rate entries may no longer be edited.
SELECT n."IDNum", n."NoticeDate"
FROM "STATION.tbNurseDischargeNotice" n
WHERE n."IDNum" = ?1
  AND n."RecordStatus" IN ('F', 'P')
  AND julianday('now', 'localtime') - julianday(n."NoticeDate") > 1;
