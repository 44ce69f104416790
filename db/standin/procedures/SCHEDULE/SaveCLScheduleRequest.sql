-- A station's cath-lab schedule request. Status ?8 'P': a new request for
-- admission ?1 by nurse ?2 on the day ?3 at ?4 (the station is the
-- admission's), procedure ?5 (?6 its code, kept as given), remarks ?7.
-- 'U': the request ?9 changed the same way, while still waiting. 'R': the
-- request ?9 revoked at ?13 by ?14 for ?15, while still waiting. A request
-- the cath lab confirmed (or one revoked) is left as it is. Answers how many
-- requests changed.
INSERT INTO "SCHEDULE.tbCLSchedule" ("idNum", "ScheduleDate", "StartTime", "ProcedureName", "ProcedureID", "Remarks",
                                     "RecordStatus", "StationID", "RequestedBy", "RequestDate")
SELECT ?1, ?3, ?4, ?5, ?6, ?7, 'P', r."StationID", ?2, datetime('now', 'localtime')
FROM "PATIENT_DATA.tbPatient" p
LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
WHERE upper(trim(?8)) = 'P' AND p."IDNum" = ?1;
UPDATE "SCHEDULE.tbCLSchedule"
SET "ScheduleDate" = ?3, "StartTime" = ?4, "ProcedureName" = ?5, "ProcedureID" = ?6, "Remarks" = ?7,
    "RecordStatus" = 'U', "RequestedBy" = ?2
WHERE upper(trim(?8)) = 'U' AND "ScheduleID" = CAST(?9 AS INTEGER) AND "RecordStatus" IN ('P', 'U');
UPDATE "SCHEDULE.tbCLSchedule"
SET "RecordStatus" = 'R', "RevokedDate" = ?13, "RevokedBy" = ?14, "RevokeReason" = ?15
WHERE upper(trim(?8)) = 'R' AND "ScheduleID" = CAST(?9 AS INTEGER) AND "RecordStatus" IN ('P', 'U');
SELECT CASE upper(trim(?8))
           WHEN 'P' THEN (SELECT count(*) FROM "PATIENT_DATA.tbPatient" WHERE "IDNum" = ?1)
           WHEN 'U' THEN (SELECT count(*) FROM "SCHEDULE.tbCLSchedule"
                          WHERE "ScheduleID" = CAST(?9 AS INTEGER) AND "RecordStatus" = 'U')
           WHEN 'R' THEN (SELECT count(*) FROM "SCHEDULE.tbCLSchedule"
                          WHERE "ScheduleID" = CAST(?9 AS INTEGER) AND "RecordStatus" = 'R'
                            AND "RevokedBy" = ?14 AND "RevokedDate" = ?13)
           ELSE 0 END AS "RowsChanged";
