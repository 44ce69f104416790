-- SCHEDULE: the operating room's planner: its rooms, the hours of its day,
-- its bookings, and the stations' requests for an operation schedule.
-- Text columns compare without regard to case, as on the hospital's server.

-- Operating rooms, in the order the planner shows them. Status 'A' = in use.
CREATE TABLE "SCHEDULE.tbORRoom" (
    "RoomID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "RoomName"  TEXT COLLATE NOCASE,
    "SortOrder" INTEGER DEFAULT 0,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'A'
);

-- The planner's day (one row): the first slot's time of day, the day's length
-- and the slot increment, both in minutes.
CREATE TABLE "SCHEDULE.tbORApplication" (
    "StartTime"         DATETIME COLLATE TSDATE,
    "DayLength"         INTEGER,
    "ScheduleIncrement" INTEGER
);

-- Kinds of booking (elective, emergency, ...), by which the planner colours them.
CREATE TABLE "SCHEDULE.tbORCategory" (
    "CategoryID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "CategoryName" TEXT COLLATE NOCASE
);

-- The operating room's bookings: a room from StartTime for Length minutes.
-- Status 'X' = cancelled (not shown).
CREATE TABLE "SCHEDULE.tbORSchedule" (
    "ScheduleID"  INTEGER PRIMARY KEY AUTOINCREMENT,
    "RoomID"      TEXT COLLATE NOCASE NOT NULL,
    "StartTime"   DATETIME COLLATE TSDATE,
    "Length"      INTEGER,
    "Description" TEXT COLLATE NOCASE,
    "CategoryID"  TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE
);

-- The stations' requests for an operation schedule, for the operating room to
-- confirm. ScheduleDate holds the asked date and starting time (midnight for
-- an on-call or emergency request, whose kind is in StartTimeText). The four
-- clearances are 0 none, 1 positive, 2 negative. Status is empty while the
-- request waits, 'C' once confirmed, 'R' once revoked.
CREATE TABLE "SCHEDULE.tbORScheduleRequest" (
    "RequestID"          INTEGER PRIMARY KEY AUTOINCREMENT,
    "ScheduleDate"       DATETIME COLLATE TSDATE,
    "Summary"            TEXT COLLATE NOCASE,
    "EndDate"            DATETIME COLLATE TSDATE,
    "IDNum"              TEXT COLLATE NOCASE NOT NULL,
    "UserID"             TEXT COLLATE NOCASE,
    "ProcedureID"        TEXT COLLATE NOCASE,
    "SurgeonID"          TEXT COLLATE NOCASE,
    "AnesthesiologistID" TEXT COLLATE NOCASE,
    "HospNum"            TEXT COLLATE NOCASE,
    "StationID"          TEXT COLLATE NOCASE,
    "Remarks"            TEXT COLLATE NOCASE,
    "CoSurgeon1ID"       TEXT COLLATE NOCASE,
    "CoSurgeon2ID"       TEXT COLLATE NOCASE,
    "CoSurgeon3ID"       TEXT COLLATE NOCASE,
    "CONClearance"       INTEGER DEFAULT 0,
    "BOClearance"        INTEGER DEFAULT 0,
    "BloodClearance"     INTEGER DEFAULT 0,
    "CPPClearance"       INTEGER DEFAULT 0,
    "BloodRemarks"       TEXT COLLATE NOCASE,
    "BORemarks"          TEXT COLLATE NOCASE,
    "ProcedureName"      TEXT COLLATE NOCASE,
    "StartTimeText"      TEXT COLLATE NOCASE,
    "ClearanceSurgeonID" TEXT COLLATE NOCASE,
    "RequestDate"        DATETIME COLLATE TSDATE,
    "Status"             TEXT COLLATE NOCASE
);
CREATE INDEX "SCHEDULE.tbORScheduleRequest_IDNum" ON "SCHEDULE.tbORScheduleRequest" ("IDNum");

-- ---- Revoking a schedule request: who revoked it (the validated nurse) and when.
ALTER TABLE "SCHEDULE.tbORScheduleRequest" ADD COLUMN "RevokedBy" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbORScheduleRequest" ADD COLUMN "RevokedDate" DATETIME COLLATE TSDATE;

-- ---- The cath lab's schedule and the operating room's scheduled cases, as
-- the stations acknowledge them. RecordStatus 'C' once the department
-- confirmed the schedule; isAcknowledge 1 once a nurse of the patient's
-- station acknowledged it (acknowledgedBy).
CREATE TABLE "SCHEDULE.tbCLSchedule" (
    "ScheduleID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "idNum"          TEXT COLLATE NOCASE NOT NULL,
    "ScheduleDate"   DATETIME COLLATE TSDATE,
    "ProcedureName"  TEXT COLLATE NOCASE,
    "DoctorName"     TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RecordStatus"   TEXT COLLATE NOCASE DEFAULT '',
    "isAcknowledge"  INTEGER DEFAULT 0,
    "acknowledgedBy" TEXT COLLATE NOCASE
);
CREATE INDEX "SCHEDULE.tbCLSchedule_idNum" ON "SCHEDULE.tbCLSchedule" ("idNum");
CREATE TABLE "SCHEDULE.tbORScheduleDetails" (
    "ScheduleID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "idNum"          TEXT COLLATE NOCASE NOT NULL,
    "ScheduleDate"   DATETIME COLLATE TSDATE,
    "ProcedureName"  TEXT COLLATE NOCASE,
    "DoctorName"     TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RecordStatus"   TEXT COLLATE NOCASE DEFAULT '',
    "isAcknowledge"  INTEGER DEFAULT 0,
    "acknowledgedBy" TEXT COLLATE NOCASE
);
CREATE INDEX "SCHEDULE.tbORScheduleDetails_idNum" ON "SCHEDULE.tbORScheduleDetails" ("idNum");

-- ---- The stations' cath-lab schedule requests live in the cath lab's
-- schedule: RecordStatus 'P' requested, 'U' changed by the station while
-- still waiting, 'C' confirmed by the cath lab, 'R' revoked by the station.
-- The station and nurse who asked and when, the starting time asked for
-- (ScheduleDate holds the day), who confirmed it and when, and who revoked
-- it, when and why.
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "StationID" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "StartTime" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "ProcedureID" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "RequestedBy" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "RequestDate" DATETIME COLLATE TSDATE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "ConfirmedBy" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "ConfirmedDate" DATETIME COLLATE TSDATE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "RevokedBy" TEXT COLLATE NOCASE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "RevokedDate" DATETIME COLLATE TSDATE;
ALTER TABLE "SCHEDULE.tbCLSchedule" ADD COLUMN "RevokeReason" TEXT COLLATE NOCASE;
CREATE INDEX "SCHEDULE.tbCLSchedule_StationID" ON "SCHEDULE.tbCLSchedule" ("StationID", "RecordStatus");
