-- Saves ('S') or sends ('F') the discharge order of the admission ?1 as the
-- admission's one notice, whatever stood before: ?2 the validating nurse, ?3 the
-- server's date and time, ?4 ordered, ?5 bill up to, ?6 operation date and time,
-- ?7 final diagnosis, ?8 procedures, ?9 medical fees, ?10 remarks, ?11 status,
-- ?12 patient name, ?13 and ?14 the notice's kind, ?15 1 when the ordered date
-- and time came from the server clock (the order is then dated by the server).
INSERT INTO "STATION.tbNurseDischargeNotice"
    ("IDNum", "UserID", "NoticeDate", "OrderedDate", "BillUpTo", "OperationDate", "FinalDiagnosis", "Procedures",
     "MedicalFees", "Remarks", "RecordStatus", "PatientName", "NoticeType", "NoticeFlag", "AutoDateTime")
VALUES (trim(?1), ?2, ?3, CASE WHEN coalesce(?15, 0) = 1 THEN ?3 ELSE ?4 END, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, coalesce(?15, 0))
ON CONFLICT ("IDNum") DO UPDATE SET
    "UserID" = excluded."UserID", "NoticeDate" = excluded."NoticeDate", "OrderedDate" = excluded."OrderedDate",
    "BillUpTo" = excluded."BillUpTo", "OperationDate" = excluded."OperationDate",
    "FinalDiagnosis" = excluded."FinalDiagnosis", "Procedures" = excluded."Procedures",
    "MedicalFees" = excluded."MedicalFees", "Remarks" = excluded."Remarks", "RecordStatus" = excluded."RecordStatus",
    "PatientName" = excluded."PatientName", "NoticeType" = excluded."NoticeType",
    "NoticeFlag" = excluded."NoticeFlag", "AutoDateTime" = excluded."AutoDateTime";
