-- Marks a verified result as printed by the station: ?1 the result's request
-- (transaction) number, ?2 its department ('LB' laboratory, 'XR' x-ray, 'CT',
-- 'US' ultrasound). The result leaves the batch-print lists and the patient
-- list's notice; a laboratory result is also tagged in the logbook.
UPDATE "LABORATORY.TBLABLOGBOOK" SET "PrintedByStation" = 'Y'
WHERE ?2 = 'LB' AND "RequestNum" = ?1;
UPDATE "STATION.tbNurseStationNotice"
SET "AcknowledgedBy" = 'PRINTED', "AcknowledgedDate" = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')
WHERE "NoticeType" = 'AP' AND "AcknowledgedDate" IS NULL AND "RefNum" = ?1
  AND ((?2 = 'LB' AND EXISTS (SELECT 1 FROM "LABORATORY.TBLABLOGBOOK" l WHERE l."RequestNum" = ?1))
    OR (?2 = 'XR' AND EXISTS (SELECT 1 FROM "RADIOLOGY.tbXRResult" r WHERE r."Requestnum" = ?1))
    OR (?2 = 'CT' AND EXISTS (SELECT 1 FROM "RADIOLOGY.tbCTResult" r WHERE r."Requestnum" = ?1))
    OR (?2 = 'US' AND EXISTS (SELECT 1 FROM "RADIOLOGY.tbUlResult" r WHERE r."Requestnum" = ?1)));
