-- The requests of the patients admitted to the station ?1 that a department
-- revoked during the last 24 hours, one row per request of the communication
-- file. ?2 is 1 when the patient list only asks whether any waits for the
-- station's acknowledgement (one unacknowledged row at most), 0 for the list
-- itself, acknowledged requests included.
-- Columns: request number, last, first and middle name, exam name (code),
-- when and by whom revoked, the reason, admission number, when and by whom
-- acknowledged, department, "A" once acknowledged, room.
SELECT c."RequestNum",
       m."LastName", m."FirstName", m."MiddleName",
       coalesce(nullif(trim(coalesce(l."Description", '')), ''), max(c."Description"), '') || ' (' || coalesce(l."ItemID", '') || ')' AS "ExamName",
       l."RevokeDate", l."RevokeBy", l."RevokeReason" AS "Remarks", l."IDNum",
       max(c."RevAcknow_Date") AS "AcknowledgedDate", max(c."RevAcknow_UserID") AS "AcknowledgedBy",
       l."RevenueID" AS "Department",
       CASE WHEN max(c."RevAcknow_Date") IS NULL THEN '' ELSE 'A' END AS "Acknowledged",
       p."RoomID" AS "Room"
FROM "STATION.tbNurseCommunicationFile" c
JOIN "STATION.tbNurseLogBook" l ON l."RequestNum" = c."RequestNum"
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = l."IDNum" AND p."DcrDate" IS NULL
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1
  AND l."RecordStatus" = 'R'
  AND l."RevokeDate" >= datetime('now', 'localtime', '-24 hours')
GROUP BY c."RequestNum", l."RequestNum"
HAVING CAST(?2 AS INTEGER) <> 1 OR max(c."RevAcknow_Date") IS NULL
ORDER BY l."RevokeDate" DESC, c."RequestNum"
LIMIT CASE WHEN CAST(?2 AS INTEGER) = 1 THEN 1 ELSE -1 END;
