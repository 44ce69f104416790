-- The discharge order stored for the admission ?1 (no row: none yet), with its
-- status letter and every field the nurse wrote.
SELECT n."IDNum", n."RecordStatus", n."NoticeDate", n."OrderedDate", n."BillUpTo", n."OperationDate",
       n."FinalDiagnosis", n."Procedures", n."MedicalFees", n."Remarks", n."PatientName", n."UserID"
FROM "STATION.tbNurseDischargeNotice" n
WHERE n."IDNum" = ?1;
