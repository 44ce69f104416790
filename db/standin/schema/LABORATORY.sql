-- Database LABORATORY: the laboratory's own tables that the station reads.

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
