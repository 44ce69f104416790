-- RADIOLOGY: the imaging departments' results as the stations read them.
-- Text columns compare without regard to case, as on the hospital's server.
--
-- One table per department, one row per result, keyed by the request number
-- (Requestnum); Interpretation holds the reading as rich text or plain text.
-- RadiologistID is the reading doctor (BUILD_FILE..tbCoDoctor).

-- The x-ray results.
CREATE TABLE "RADIOLOGY.tbXRResult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbXRResult_Requestnum" ON "RADIOLOGY.tbXRResult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbXRResult_IDNum" ON "RADIOLOGY.tbXRResult" ("IDNum");

-- The ultrasound results.
CREATE TABLE "RADIOLOGY.tbUlResult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbUlResult_Requestnum" ON "RADIOLOGY.tbUlResult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbUlResult_IDNum" ON "RADIOLOGY.tbUlResult" ("IDNum");

-- The CT results.
CREATE TABLE "RADIOLOGY.tbCTResult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbCTResult_Requestnum" ON "RADIOLOGY.tbCTResult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbCTResult_IDNum" ON "RADIOLOGY.tbCTResult" ("IDNum");

-- The MRI results.
CREATE TABLE "RADIOLOGY.tbMRIResult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbMRIResult_Requestnum" ON "RADIOLOGY.tbMRIResult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbMRIResult_IDNum" ON "RADIOLOGY.tbMRIResult" ("IDNum");

-- The women's center (obstetric ultrasound) results.
CREATE TABLE "RADIOLOGY.tbobulresult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbobulresult_Requestnum" ON "RADIOLOGY.tbobulresult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbobulresult_IDNum" ON "RADIOLOGY.tbobulresult" ("IDNum");

-- The nuclear medicine results.
CREATE TABLE "RADIOLOGY.tbNucResult" (
    "Requestnum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE,
    "ItemCode"       TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "RadiologistID"  TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Encoder"        TEXT COLLATE NOCASE,
    "Verified"       INTEGER DEFAULT 1
);
CREATE INDEX "RADIOLOGY.tbNucResult_Requestnum" ON "RADIOLOGY.tbNucResult" ("Requestnum");
CREATE INDEX "RADIOLOGY.tbNucResult_IDNum" ON "RADIOLOGY.tbNucResult" ("IDNum");

-- ---- The staged printout of an x-ray, CT or ultrasound result: the rows of
-- one printing user (UserID) and admission (AdmNum), replaced at each print.
CREATE TABLE "RADIOLOGY.tbRadioResult" (
    "PatientName"    TEXT COLLATE NOCASE,
    "HospNum"        TEXT COLLATE NOCASE,
    "AttendingDr"    TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "CivilStatus"    TEXT COLLATE NOCASE,
    "Age"            TEXT COLLATE NOCASE,
    "Sex"            TEXT COLLATE NOCASE,
    "AdmNum"         TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "RoomID"         TEXT COLLATE NOCASE,
    "TransDate"      TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "Radiologist"    TEXT COLLATE NOCASE,
    "Address"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "FilmNum"        TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "UserID"         TEXT COLLATE NOCASE,
    "Radiologist2"   TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "Reserved"       TEXT COLLATE NOCASE,
    "RadCode"        TEXT COLLATE NOCASE,
    "Radiologist3"   TEXT COLLATE NOCASE,
    "Radiologist4"   TEXT COLLATE NOCASE
);
CREATE INDEX "RADIOLOGY.tbRadioResult_User" ON "RADIOLOGY.tbRadioResult" ("UserID", "AdmNum");

-- ---- The staged printout of an MRI ('MRI') or women's-center ('WC') result,
-- one row per printing user and admission of the department.
CREATE TABLE "RADIOLOGY.tbMRIWCResultPrint" (
    "Department"     TEXT COLLATE NOCASE NOT NULL,
    "PatientName"    TEXT COLLATE NOCASE,
    "HospNum"        TEXT COLLATE NOCASE,
    "AttendingDr"    TEXT COLLATE NOCASE,
    "ExamName"       TEXT COLLATE NOCASE,
    "CivilStatus"    TEXT COLLATE NOCASE,
    "Age"            TEXT COLLATE NOCASE,
    "Sex"            TEXT COLLATE NOCASE,
    "AdmNum"         TEXT COLLATE NOCASE,
    "CTNum"          TEXT COLLATE NOCASE,
    "RoomID"         TEXT COLLATE NOCASE,
    "TransDate"      TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "Radiologist"    TEXT COLLATE NOCASE,
    "Address"        TEXT COLLATE NOCASE,
    "TelNum"         TEXT COLLATE NOCASE,
    "XrayNum"        TEXT COLLATE NOCASE,
    "ControlNum"     TEXT COLLATE NOCASE,
    "UserID"         TEXT COLLATE NOCASE,
    "RadCode2"       TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE
);
