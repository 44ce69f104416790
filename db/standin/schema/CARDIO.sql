-- CARDIO: the heart station's logbook and results.
-- Text columns compare without regard to case, as on the hospital's server.

-- Heart-station requests as the heart station logs them; FormType is the letter of
-- the report form the result is written on.
CREATE TABLE "CARDIO.tbHrtLogBook" (
    "RequestNum"  TEXT COLLATE NOCASE NOT NULL,
    "IDNum"       TEXT COLLATE NOCASE,
    "ExamID"      TEXT COLLATE NOCASE,
    "FormType"    TEXT COLLATE NOCASE,
    "RequestDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "CARDIO.tbHrtLogBook_RequestNum" ON "CARDIO.tbHrtLogBook" ("RequestNum");

-- Stress-test results; Protocol is the code "0" to "4" of the protocol used.
CREATE TABLE "CARDIO.tbHrt_ExamStressTestResult" (
    "RequestNum" TEXT COLLATE NOCASE NOT NULL,
    "Protocol"   TEXT COLLATE NOCASE
);
CREATE INDEX "CARDIO.tbHrt_ExamStressTestResult_RequestNum" ON "CARDIO.tbHrt_ExamStressTestResult" ("RequestNum");
