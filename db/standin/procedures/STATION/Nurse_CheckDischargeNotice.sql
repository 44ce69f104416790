-- The status of the discharge order of the admission ?1, as the discharge reads
-- it: the same letters as Nurse_CheckDcrNotice.
SELECT n."IDNum", n."RecordStatus", n."NoticeDate"
FROM "STATION.tbNurseDischargeNotice" n
WHERE n."IDNum" = ?1;
