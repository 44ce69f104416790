-- CARDIO: the heart station's logbook and results.
-- Text columns compare without regard to case, as on the hospital's server.

-- Heart-station requests as the heart station logs them; FormType is the letter of
-- the report form the result is written on.
-- NsFormType is the letter the stations' report choice reads (empty for a
-- package, whose member exams carry the package's request number in
-- PackageRequestNum); TreadmillType the protocol 1 to 4 of a treadmill test;
-- echoclassification "A" adult or "B" paediatric; ReaderID the kind of
-- reading whose measurements the station stages ("E" electrocardiogram, "R"
-- pulmonary); CardiologistID the doctor who read the result.
CREATE TABLE "CARDIO.tbHrtLogBook" (
    "RequestNum"         TEXT COLLATE NOCASE NOT NULL,
    "IDNum"              TEXT COLLATE NOCASE,
    "ExamID"             TEXT COLLATE NOCASE,
    "FormType"           TEXT COLLATE NOCASE,
    "RequestDate"        DATETIME COLLATE TSDATE,
    "NsFormType"         TEXT COLLATE NOCASE,
    "TreadmillType"      INTEGER,
    "PackageRequestNum"  TEXT COLLATE NOCASE,
    "echoclassification" TEXT COLLATE NOCASE,
    "ReaderID"           TEXT COLLATE NOCASE,
    "CardiologistID"     TEXT COLLATE NOCASE,
    "ResultDate"         DATETIME COLLATE TSDATE,
    "Findings"           TEXT COLLATE NOCASE
);
CREATE INDEX "CARDIO.tbHrtLogBook_RequestNum" ON "CARDIO.tbHrtLogBook" ("RequestNum");

-- Stress-test results; Protocol is the code "0" to "4" of the protocol used.
CREATE TABLE "CARDIO.tbHrt_ExamStressTestResult" (
    "RequestNum" TEXT COLLATE NOCASE NOT NULL,
    "Protocol"   TEXT COLLATE NOCASE
);
CREATE INDEX "CARDIO.tbHrt_ExamStressTestResult_RequestNum" ON "CARDIO.tbHrt_ExamStressTestResult" ("RequestNum");

-- The heart station's electrocardiogram readings and pulmonary function
-- results, one row per request.
CREATE TABLE "CARDIO.tbHrtECGResult" (
    "RequestNum" TEXT COLLATE NOCASE NOT NULL,
    "rhythm"     TEXT COLLATE NOCASE,
    "atrial"     TEXT COLLATE NOCASE,
    "ventric"    TEXT COLLATE NOCASE,
    "pwave"      TEXT COLLATE NOCASE,
    "pr_inter"   TEXT COLLATE NOCASE,
    "qrs"        TEXT COLLATE NOCASE,
    "st_seg"     TEXT COLLATE NOCASE,
    "twave"      TEXT COLLATE NOCASE,
    "qt_inter"   TEXT COLLATE NOCASE,
    "interpret"  TEXT COLLATE NOCASE,
    "ExamTime"   TEXT COLLATE NOCASE,
    "ResidentID" TEXT COLLATE NOCASE,
    "BP"         TEXT COLLATE NOCASE,
    "WT"         TEXT COLLATE NOCASE
);
CREATE INDEX "CARDIO.tbHrtECGResult_RequestNum" ON "CARDIO.tbHrtECGResult" ("RequestNum");
CREATE TABLE "CARDIO.tbHrtPulmoResult" (
    "RequestNum" TEXT COLLATE NOCASE NOT NULL,
    "Transtime"  TEXT COLLATE NOCASE,
    "Height"     TEXT COLLATE NOCASE,
    "Result"     TEXT COLLATE NOCASE
);
CREATE INDEX "CARDIO.tbHrtPulmoResult_RequestNum" ON "CARDIO.tbHrtPulmoResult" ("RequestNum");
-- ---- Posting charges: heart-station charges the wards register with the
-- heart station, priced at cost.
CREATE TABLE "CARDIO.tbCardioMasterfile" (
    "HospNum"     TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE,
    "ItemID"      TEXT COLLATE NOCASE,
    "Amount"      REAL,
    "TransDate"   DATETIME COLLATE TSDATE,
    "DoctorID"    TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "RefNum"      TEXT COLLATE NOCASE,
    "Quantity"    REAL,
    "PatientType" TEXT COLLATE NOCASE
);
