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
