-- LABORATORY: what the laboratory's programs share with the stations.
-- Text columns compare without regard to case, as on the hospital's server.

-- The lines of the laboratory request form being printed, one per exam, each
-- belonging to the user who prints (Owner): filling the form empties the owner's
-- lines first. RequestDate is the request's date and time.
CREATE TABLE "LABORATORY.tbLabRequestForm" (
    "LineID"      INTEGER PRIMARY KEY AUTOINCREMENT,
    "DeptCode"    TEXT COLLATE NOCASE,
    "ExamID"      TEXT COLLATE NOCASE,
    "SpecimenID"  TEXT COLLATE NOCASE,
    "Owner"       TEXT COLLATE NOCASE NOT NULL,
    "SectionID"   TEXT COLLATE NOCASE,
    "RequestedBy" TEXT COLLATE NOCASE,
    "Priority"    TEXT COLLATE NOCASE,
    "AccountNum"  TEXT COLLATE NOCASE,
    "RequestNum"  TEXT COLLATE NOCASE,
    "DoctorID"    TEXT COLLATE NOCASE,
    "RequestDate" DATETIME COLLATE TSDATE,
    "PrintedBy"   TEXT COLLATE NOCASE
);
CREATE INDEX "LABORATORY.tbLabRequestForm_Owner" ON "LABORATORY.tbLabRequestForm" ("Owner");

-- ---- The released laboratory results, one row per test of an exam, by
-- section (CHEMISTRY, HEMATOLOGY, IMMUNOSEROLOGY, MICROBIOLOGY, MICROSCOPIC);
-- Flag 'H' or 'L' for a value above or below the normal values.
CREATE TABLE "LABORATORY.tbLabResults" (
    "ResultID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RequestNum"   TEXT COLLATE NOCASE,
    "Section"      TEXT COLLATE NOCASE,
    "ExamName"     TEXT COLLATE NOCASE,
    "TestName"     TEXT COLLATE NOCASE,
    "Result"       TEXT COLLATE NOCASE,
    "Unit"         TEXT COLLATE NOCASE,
    "NormalValues" TEXT COLLATE NOCASE,
    "Flag"         TEXT COLLATE NOCASE,
    "ResultDate"   DATETIME COLLATE TSDATE,
    "MedTech"      TEXT COLLATE NOCASE,
    "Pathologist"  TEXT COLLATE NOCASE
);
CREATE INDEX "LABORATORY.tbLabResults_IDNum" ON "LABORATORY.tbLabResults" ("IDNum", "Section");

-- ---- The laboratory's logbook of requests: the charge slip a request came
-- on, and whether a station has printed its result (PrintedByStation 'Y').
CREATE TABLE "LABORATORY.TBLABLOGBOOK" (
    "RequestNum"       TEXT COLLATE NOCASE NOT NULL,
    "IDNum"            TEXT COLLATE NOCASE,
    "ChargeSlip"       TEXT COLLATE NOCASE,
    "ExamID"           TEXT COLLATE NOCASE,
    "PrintedByStation" TEXT COLLATE NOCASE
);
CREATE INDEX "LABORATORY.TBLABLOGBOOK_RequestNum" ON "LABORATORY.TBLABLOGBOOK" ("RequestNum");
