-- HEMODIALYSIS: the hemodialysis unit's code tables and the notifications the
-- wards send it. Text columns compare without regard to case, as on the
-- hospital's server.

-- Dialyzers the unit uses; Status 1 = in use.
CREATE TABLE "HEMODIALYSIS.tbHemoDialyzer" (
    "DialyzerID"  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      INTEGER DEFAULT 1
);

-- Kinds of vascular access; STATUS 1 = in use (null counts as not in use).
-- AccessID is numeric text; the ward's list is ordered by its value.
CREATE TABLE "HEMODIALYSIS.tbHemoAccess" (
    "AccessID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "STATUS"      INTEGER
);

-- One row per notification a ward sent. RecordStatus is empty while the unit
-- has not acted on it, 'R' once revoked (RevokedDate), 'A' once the unit
-- accepted it. TransactionType 0 cash, 1 charge; TreatmentType 0 HD, 1 HDF,
-- 2 SLED, 3 CRRT; PriorityLevel 0 A, 1 B, 2 C; PatientClass 'P' pay or 'S'
-- service; PatientType 'I' in-patient. ScheduleDate is the asked date and
-- time, TransDate when the ward sent it.
CREATE TABLE "HEMODIALYSIS.tbHemo_Communication" (
    "NotificationID"   INTEGER PRIMARY KEY AUTOINCREMENT,
    "HospNum"          TEXT COLLATE NOCASE,
    "IdNum"            TEXT COLLATE NOCASE NOT NULL,
    "TransDate"        DATETIME COLLATE TSDATE,
    "WardID"           TEXT COLLATE NOCASE,
    "RoomID"           TEXT COLLATE NOCASE,
    "PatientClass"     TEXT COLLATE NOCASE,
    "ScheduleDate"     DATETIME COLLATE TSDATE,
    "Duration"         TEXT COLLATE NOCASE,
    "AccessType"       TEXT COLLATE NOCASE,
    "DialyzerID"       TEXT COLLATE NOCASE,
    "ConsultantID"     TEXT COLLATE NOCASE,
    "FellowID"         TEXT COLLATE NOCASE,
    "Diagnosis"        TEXT COLLATE NOCASE,
    "Dialyzate"        TEXT COLLATE NOCASE,
    "Heparin"          TEXT COLLATE NOCASE,
    "Others"           TEXT COLLATE NOCASE,
    "ProtamineSulfate" TEXT COLLATE NOCASE,
    "TransactionType"  TEXT COLLATE NOCASE,
    "PatientType"      TEXT COLLATE NOCASE,
    "TreatmentType"    TEXT COLLATE NOCASE,
    "PriorityLevel"    TEXT COLLATE NOCASE,
    "BFR"              TEXT COLLATE NOCASE,
    "DFR"              TEXT COLLATE NOCASE,
    "UserID"           TEXT COLLATE NOCASE,
    "RecordStatus"     TEXT COLLATE NOCASE DEFAULT '',
    "RevokedDate"      DATETIME COLLATE TSDATE
);
CREATE INDEX "HEMODIALYSIS.tbHemo_Communication_IdNum" ON "HEMODIALYSIS.tbHemo_Communication" ("IdNum");
