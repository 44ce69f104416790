-- STATION: the nursing stations' own tables (settings, rights, logs).
-- Text columns compare without regard to case, as on the hospital's server; date
-- columns (TSDATE) compare as dates whatever form of date text they meet.
-- A column marked "-- stand-in only" is the stand-in's own (the order its
-- procedures give back lines in); the hospital's tables need not have it, so
-- no statement of the program and no report names it.

-- Named settings: one row per key, only rows whose status is '1' are read.
-- Maintained outside the program, never written by it.
CREATE TABLE "STATION.tbNurseSetup" (
    "Field"       TEXT COLLATE NOCASE,
    "value"       TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "status"      TEXT COLLATE NOCASE
);

-- Station-wide switches of the nursing department, read from the first row.
CREATE TABLE "STATION.tbNursing_Settings" (
    "ValidateUnusedMedClearance"   INTEGER DEFAULT 0,
    "ShowDischargeInstructions"    INTEGER DEFAULT 0,
    "NurseResolutionAutoResize"    INTEGER DEFAULT 0,
    "NurseNoPreprinted"            INTEGER DEFAULT 0,
    "AllowEditDeleteVitalSigns"    INTEGER DEFAULT 0,
    "EditVSByAuthor"               INTEGER DEFAULT 0,
    "VSAllowINC"                   INTEGER DEFAULT 0,
    "PHICOneDay"                   INTEGER DEFAULT 0,
    "AdmMedsAdvQty"                INTEGER DEFAULT 0,
    "ShowPrecautions"              INTEGER DEFAULT 0,
    "ResultsOnePlace"              INTEGER DEFAULT 0,
    "DOrderCaseRate"               INTEGER DEFAULT 0,
    "NoRoomTransfer"               INTEGER DEFAULT 0,
    "PrintPHCSRequest"             INTEGER DEFAULT 0,
    "NurseShowInventoryMonitoring" INTEGER DEFAULT 0,
    "NoRequestingAfterFinalNotice" INTEGER DEFAULT 0,
    "AppendDrugDescCharge"         INTEGER DEFAULT 0,
    "NurseResultDispositionOnly"   INTEGER DEFAULT 0,
    "ShowForDischargeColor"        INTEGER DEFAULT 0,
    "ShowDiedPatientColor"         INTEGER DEFAULT 0,
    "AssessmentMaxItems"           INTEGER DEFAULT 0,
    "AllowZeroMD"                  INTEGER DEFAULT 0,
    "isRequireAdmittingDiagnosis"  INTEGER DEFAULT 0,
    "RequireHtWt"                  INTEGER DEFAULT 0
);

-- Numbered nurse rights: "|"-separated right codes, each preceded by "|" (|1|4|29).
CREATE TABLE "STATION.tbNurseUserRights" (
    "EmployeeID"     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "EmployeeRights" TEXT COLLATE NOCASE,
    "UpdatedBy"      TEXT COLLATE NOCASE,
    "DateUpdated"    DATETIME COLLATE TSDATE
);

-- Catalogue of the right codes offered in the user-rights editor (Status 'A' = offered).
CREATE TABLE "STATION.tbNurseUserSettings" (
    "ItemID"      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Stations a nurse of several wards may work at (besides the own station of the
-- employee record); read by the station menu for multi-station access.
CREATE TABLE "STATION.tbNurseStationRights" (
    "EmployeeID" TEXT COLLATE NOCASE NOT NULL,
    "StationID"  TEXT COLLATE NOCASE NOT NULL,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A',
    PRIMARY KEY ("EmployeeID", "StationID")
);

-- Error log of the common error handler (written only when the setting asks).
CREATE TABLE "STATION.tbNurseErrLog" (
    "ErrLogID"   INTEGER PRIMARY KEY AUTOINCREMENT,
    "ModuleName" TEXT COLLATE NOCASE,
    "HostName"   TEXT COLLATE NOCASE,
    "UserID"     TEXT COLLATE NOCASE,
    "ErrMessage" TEXT COLLATE NOCASE,
    "Transdate"  DATETIME COLLATE TSDATE,
    "ErrSource"  TEXT COLLATE NOCASE
);

-- Station activity log: what a nurse did to a patient, and log-in lines.
CREATE TABLE "STATION.tbStationLogs" (
    "LogID"     INTEGER PRIMARY KEY AUTOINCREMENT,
    "Idnum"     TEXT COLLATE NOCASE,
    "Transdate" DATETIME COLLATE TSDATE,
    "Remarks"   TEXT COLLATE NOCASE,
    "UserID"    TEXT COLLATE NOCASE,
    "Hostname"  TEXT COLLATE NOCASE,
    "StationID" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbStationLogs_Idnum" ON "STATION.tbStationLogs" ("Idnum");

-- Print log of the report viewer: one row per print it saw reach the printer's
-- queue, with the server's time and the client computer's name.
CREATE TABLE "STATION.tbNursePrintLog" (
    "PrintLogID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"      TEXT COLLATE NOCASE,
    "RefNum"     TEXT COLLATE NOCASE,
    "RequestNum" TEXT COLLATE NOCASE,
    "ItemID"     TEXT COLLATE NOCASE,
    "RevenueID"  TEXT COLLATE NOCASE,
    "PrintDate"  DATETIME COLLATE TSDATE,
    "PrintedBy"  TEXT COLLATE NOCASE,
    "Computer"   TEXT COLLATE NOCASE
);

-- Room-transfer requests made at a station for the admitting office;
-- RecordStatus 'P' while pending.
CREATE TABLE "STATION.tbRoomTransferRequest" (
    "RequestNum"        INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"             TEXT COLLATE NOCASE NOT NULL,
    "HospNum"           TEXT COLLATE NOCASE,
    "OriginalRoomID"    TEXT COLLATE NOCASE,
    "DestinationRoomID" TEXT COLLATE NOCASE,
    "StationID"         TEXT COLLATE NOCASE,
    "Reason"            TEXT COLLATE NOCASE,
    "RequestDate"       DATETIME COLLATE TSDATE,
    "UserID"            TEXT COLLATE NOCASE,
    "RecordStatus"      TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbRoomTransferRequest_IDNum" ON "STATION.tbRoomTransferRequest" ("IDNum");

-- Station reports switched on for the patient list's Reports menu (RecordStatus 1 = listed).
CREATE TABLE "STATION.tbNurse_ReportList" (
    "ReportType"   INTEGER NOT NULL,
    "ReportName"   TEXT COLLATE NOCASE,
    "RecordStatus" INTEGER DEFAULT 1
);

-- Request and charge logbook: one row per exam or item requested for a patient.
-- RecordStatus is empty while the request is pending, 'X' once the department has
-- processed it (ProcessBy, ProcessDate), 'R' once it was revoked (RevokeBy, RevokeDate).
-- StationID is the station that made the request. ABPrintDate and ABPrintedBy stamp
-- the printing of an antimicrobial request form.
CREATE TABLE "STATION.tbNurseLogBook" (
    "RequestNum"   TEXT COLLATE NOCASE NOT NULL,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "HospNum"      TEXT COLLATE NOCASE,
    "RevenueID"    TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "Description"  TEXT COLLATE NOCASE,
    "Quantity"     REAL DEFAULT 1,
    "Amount"       REAL DEFAULT 0,
    "RequestDate"  DATETIME COLLATE TSDATE,
    "StationID"    TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE,
    "RecordStatus" TEXT COLLATE NOCASE DEFAULT '',
    "ProcessBy"    TEXT COLLATE NOCASE,
    "ProcessDate"  DATETIME COLLATE TSDATE,
    "RevokeBy"     TEXT COLLATE NOCASE,
    "RevokeDate"   DATETIME COLLATE TSDATE,
    "ABPrintDate"  DATETIME COLLATE TSDATE,
    "ABPrintedBy"  TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseLogBook_IDNum" ON "STATION.tbNurseLogBook" ("IDNum");
CREATE INDEX "STATION.tbNurseLogBook_RequestNum" ON "STATION.tbNurseLogBook" ("RequestNum");

-- Communication file: the request details the departments read (remarks, STAT,
-- specimen). ToInclude 1 marks a laboratory request "TO INCLUDE" (previous sample).
CREATE TABLE "STATION.tbNurseCommunicationFile" (
    "RequestNum"  TEXT COLLATE NOCASE NOT NULL,
    "IDNum"       TEXT COLLATE NOCASE,
    "RevenueID"   TEXT COLLATE NOCASE,
    "ItemID"      TEXT COLLATE NOCASE,
    "Remarks"     TEXT COLLATE NOCASE,
    "Stat"        TEXT COLLATE NOCASE,
    "SpecimenID"  TEXT COLLATE NOCASE,
    "RequestDate" DATETIME COLLATE TSDATE,
    "ToInclude"   INTEGER
);
CREATE INDEX "STATION.tbNurseCommunicationFile_RequestNum" ON "STATION.tbNurseCommunicationFile" ("RequestNum");

-- Departments that have cleared a patient for discharge; ClearDate stays empty
-- until the department clears the patient.
CREATE TABLE "STATION.tbNurseClearance" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE NOT NULL,
    "ClearDate" DATETIME COLLATE TSDATE,
    "ClearedBy" TEXT COLLATE NOCASE,
    PRIMARY KEY ("IDNum", "RevenueID")
);

-- Patients on the insurer's Z benefit package, by hospital number (the package
-- follows the patient from one admission to the next), with their last
-- peritoneal-dialysis transaction.
CREATE TABLE "STATION.tbNurseZPackagePatient" (
    "HospNum"           TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "PackageCode"       TEXT COLLATE NOCASE,
    "LastPDTransaction" TEXT COLLATE NOCASE
);

-- Discharge notices sent to billing, one per admission: RecordStatus 'S' saved at the
-- station, 'F' final order sent, 'P' printed by billing, 'R' revoked by billing (by
-- RevokedBy, for RevokeReason), 'Y' processing sheet forwarded to billing. NoticeDate is
-- when the notice was last saved or sent; the other fields are the order as the nurse
-- wrote it (Procedures empty or 'NONE' when there was no operation). NoticeType and
-- NoticeFlag are the order's kind as the station sends it ('I' in-patient);
-- AutoDateTime 1 when the ordered date and time came from the server clock.
CREATE TABLE "STATION.tbNurseDischargeNotice" (
    "IDNum"          TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "RecordStatus"   TEXT COLLATE NOCASE,
    "NoticeDate"     DATETIME COLLATE TSDATE,
    "UserID"         TEXT COLLATE NOCASE,
    "OrderedDate"    DATETIME COLLATE TSDATE,
    "BillUpTo"       DATETIME COLLATE TSDATE,
    "OperationDate"  DATETIME COLLATE TSDATE,
    "FinalDiagnosis" TEXT COLLATE NOCASE,
    "Procedures"     TEXT COLLATE NOCASE,
    "MedicalFees"    TEXT COLLATE NOCASE,
    "Remarks"        TEXT COLLATE NOCASE,
    "PatientName"    TEXT COLLATE NOCASE,
    "NoticeType"     TEXT COLLATE NOCASE,
    "NoticeFlag"     TEXT COLLATE NOCASE,
    "AutoDateTime"   INTEGER DEFAULT 0,
    "RevokedBy"      TEXT COLLATE NOCASE,
    "RevokeReason"   TEXT COLLATE NOCASE,
    "RevokeDate"     DATETIME COLLATE TSDATE
);

-- Charges posted by other departments under the station's name ("remote control");
-- CreditRefNum stays empty until the charge is credited.
CREATE TABLE "STATION.tbNurseRemoteControlCharges" (
    "RefNum"       TEXT COLLATE NOCASE NOT NULL,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RevenueID"    TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "Amount"       REAL,
    "TransDate"    DATETIME COLLATE TSDATE,
    "CreditRefNum" TEXT COLLATE NOCASE
);

-- Medicines issued to a patient, with how much of each has been administered.
CREATE TABLE "STATION.tbNursePatientMedicines" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RequestNum"   TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "Quantity"     REAL DEFAULT 0,
    "Administered" REAL DEFAULT 0
);

-- Mark-up settings of the charge form; AddMarkUp '1' switches the additional
-- mark-up on.
CREATE TABLE "STATION.tbNurseMarkupSettings" (
    "AddMarkUp" TEXT COLLATE NOCASE
);

-- The patients' problems, with the day each started.
CREATE TABLE "STATION.tbPatientProblem" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "PPCODE"    TEXT COLLATE NOCASE NOT NULL,
    "StartDate" DATETIME COLLATE TSDATE,
    "UserID"    TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbPatientProblem_IDNum" ON "STATION.tbPatientProblem" ("IDNum");

-- The doctors' roles on the insurer's claims. RoleColor holds the colour that marks a
-- doctor of the role, as text (a colour number, blue-green-red byte order); Status 'Y'
-- marks a role in use. BUILD_FILE..tbCoDoctor.PHICRole names a doctor's own RoleID.
CREATE TABLE "STATION.tbPHICDxRole" (
    "RoleID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Role"      TEXT COLLATE NOCASE,
    "RoleColor" TEXT COLLATE NOCASE,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'Y'
);

-- The professional-fee lists the case-rate discharge order stored for an
-- admission, one row per listed doctor: CaseType '' or NULL the other
-- doctors, '1' and '2' the case rate 1 and 2 doctors; OrderNumber the
-- doctor's place in its list; RoleID a role of tbPHICDxRole.
CREATE TABLE "STATION.tbNurseProfFees" (
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "DoctorID"    TEXT COLLATE NOCASE,
    "DoctorName"  TEXT COLLATE NOCASE,
    "PF"          REAL,
    "OrderNumber" INTEGER,
    "CaseType"    TEXT COLLATE NOCASE,
    "RoleID"      TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseProfFees_IDNum" ON "STATION.tbNurseProfFees" ("IDNum");

-- Doctors of an admission beyond the ones its patient row names (the
-- consultants called in), in the order they were added.
CREATE TABLE "STATION.tbPatientAdditionalDoctors" (
    "EntryID"  INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"    TEXT COLLATE NOCASE NOT NULL,
    "DoctorID" TEXT COLLATE NOCASE,
    "AddedBy"  TEXT COLLATE NOCASE,
    "AddedOn"  DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbPatientAdditionalDoctors_IDNum" ON "STATION.tbPatientAdditionalDoctors" ("IDNum");

-- Remarks offered when a credit memo is made or a charge or request is
-- cancelled, by the program that offers them (RemarkType 7: the nursing
-- stations). Status 'A' = offered.
CREATE TABLE "STATION.tbNurseCMRemarks" (
    "RemarkID"   INTEGER PRIMARY KEY AUTOINCREMENT,
    "RemarkType" INTEGER NOT NULL,
    "Remarks"    TEXT COLLATE NOCASE,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A'
);

-- The exams of the laboratory, x-ray and ultrasound that the request tab offers in
-- its common lists, by department ('LB', 'XR', 'US'); kept by the nursing office.
CREATE TABLE "STATION.tbNurseCommonExams" (
    "RevenueID" TEXT COLLATE NOCASE NOT NULL,
    "ExamID"    TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY ("RevenueID", "ExamID")
);

-- The exam catalogues as the request tab reads them, one row source per department
-- (read whole, in the order the rows come): Status 'A' marks an exam that can be
-- requested, Common 'Y' one of the common lists. The laboratory's also carries the
-- exam's section.
CREATE VIEW "STATION.LaboratoryExams" AS
    SELECT e."Status", e."Description", e."LabExamID" AS "Code", e."LabSectionID" AS "sectioncode",
           CASE WHEN c."ExamID" IS NULL THEN 'N' ELSE 'Y' END AS "Common"
    FROM "BUILD_FILE.tbCoLabExam" e
    LEFT JOIN "STATION.tbNurseCommonExams" c ON c."RevenueID" = 'LB' AND c."ExamID" = e."LabExamID";

CREATE VIEW "STATION.XrayExams" AS
    SELECT e."Status", e."Description", e."XrayExamID" AS "Code",
           CASE WHEN c."ExamID" IS NULL THEN 'N' ELSE 'Y' END AS "Common"
    FROM "BUILD_FILE.tbCoXrayExam" e
    LEFT JOIN "STATION.tbNurseCommonExams" c ON c."RevenueID" = 'XR' AND c."ExamID" = e."XrayExamID";

CREATE VIEW "STATION.UltraExams" AS
    SELECT e."Status", e."Description", e."UltraExamID" AS "Code",
           CASE WHEN c."ExamID" IS NULL THEN 'N' ELSE 'Y' END AS "Common"
    FROM "BUILD_FILE.tbCoUltraExam" e
    LEFT JOIN "STATION.tbNurseCommonExams" c ON c."RevenueID" = 'US' AND c."ExamID" = e."UltraExamID";

CREATE VIEW "STATION.CTExams" AS
    SELECT "Status", "Description", "CTExamID" AS "Code" FROM "BUILD_FILE.tbCoCTExam";

CREATE VIEW "STATION.HSExams" AS
    SELECT "Status", "Description", "HSExamID" AS "Code" FROM "BUILD_FILE.tbCoHSExam";

CREATE VIEW "STATION.NuclearExams" AS
    SELECT "Status", "Description", "NucExamID" AS "Code" FROM "BUILD_FILE.tbCoNucExam";

CREATE VIEW "STATION.PTExams" AS
    SELECT "Status", "Description", "PTExamID" AS "Code" FROM "BUILD_FILE.tbCoPTExam";

CREATE VIEW "STATION.RTSExams" AS
    SELECT "Status", "Description", "RTSExamID" AS "Code" FROM "BUILD_FILE.tbCoRTSExam";

CREATE VIEW "STATION.AudioExams" AS
    SELECT "Status", "Description", "AudioExamID" AS "Code" FROM "BUILD_FILE.tbCoAudioExam";

CREATE VIEW "STATION.NeuroExams" AS
    SELECT "Status", "Description", "NeuroExamID" AS "Code" FROM "BUILD_FILE.tbCoNeuroExam";

-- The departments of the request tab's other-departments list, each a revenue code
-- with the name the nurse reads.
CREATE VIEW "STATION.OtherExams" AS
    SELECT "ItemName", "RevenueID" FROM "BUILD_FILE.tbCoRevenueCode"
    WHERE "RevenueID" IN ('PT', 'CT', 'NU', 'NE', 'HS', 'AU', 'PA', 'MI', 'WC');

-- Diet orders posted by the stations, newest last: the diet, its remarks, the
-- nurse who posted it (by name), the extra-meal mark ('Y' or empty) and, where
-- the hospital counsels patients on their diet, the counselling mark ('1' or '0').
-- The current diet of an admission is PATIENT_DATA..tbPatient2.DietID.
CREATE TABLE "STATION.tbNurseDietOrder" (
    "OrderID"          INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"            TEXT COLLATE NOCASE NOT NULL,
    "HospNum"          TEXT COLLATE NOCASE,
    "DietID"           TEXT COLLATE NOCASE,
    "OrderDate"        DATETIME COLLATE TSDATE,
    "Remarks"          TEXT COLLATE NOCASE,
    "OrderedBy"        TEXT COLLATE NOCASE,
    "ExtraMeal"        TEXT COLLATE NOCASE,
    "isDietCounseling" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseDietOrder_IDNum" ON "STATION.tbNurseDietOrder" ("IDNum");

-- Unit-dose medicines of an admission, one row per line the pharmacy dispenses
-- dose by dose. Status ' ' (or empty) while the line continues, 'R' once the
-- station discontinued it, 'P' while the pharmacy has not yet verified it.
CREATE TABLE "STATION.tbNurseUnitDose" (
    "UnitDoseID" INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"      TEXT COLLATE NOCASE NOT NULL,
    "ItemID"     TEXT COLLATE NOCASE,
    "Quantity"   REAL DEFAULT 1,
    "Frequency"  TEXT COLLATE NOCASE,
    "Route"      TEXT COLLATE NOCASE,
    "StartDate"  DATETIME COLLATE TSDATE,
    "Status"     TEXT COLLATE NOCASE,
    "UpdatedBy"  TEXT COLLATE NOCASE,
    "UpdateDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurseUnitDose_IDNum" ON "STATION.tbNurseUnitDose" ("IDNum");

-- ---- The side menu's commands.
-- A clinical department's validation of an admission for its assessment:
-- until it validates, the station assesses nothing of the department unless
-- the hospital allows assessing without it.
CREATE TABLE "STATION.tbNurseClinicalValidation" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RevenueID"    TEXT COLLATE NOCASE NOT NULL,
    "ValidatedBy"  TEXT COLLATE NOCASE,
    "ValidateDate" DATETIME COLLATE TSDATE,
    PRIMARY KEY ("IDNum", "RevenueID")
);

-- ---- Sending the requests and the laboratory request form.
-- The communication file keeps what the departments read of each request: its
-- status (empty while pending, 'X' processed, 'R' revoked, as in the logbook), the
-- print group of the laboratory request form it was printed on, the reference
-- (charge slip) number once the department charged it, and the request's details.
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "RecordStatus" TEXT COLLATE NOCASE DEFAULT '';
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "PrintGroup" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "ReferenceNum" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "SectionID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "Description" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "DoctorID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "DoctorName" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "UserID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "StationID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "TransplantID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "DialysisID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "AMPickUp" INTEGER DEFAULT 0;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "Portable" INTEGER DEFAULT 0;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "Reason" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "RequestingDoctor" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "OnCallDoctor" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "ScheduleDate" DATETIME COLLATE TSDATE;
CREATE INDEX "STATION.tbNurseCommunicationFile_IDNum" ON "STATION.tbNurseCommunicationFile" ("IDNum", "RevenueID", "ItemID");
-- The logbook keeps the requesting doctor and, once a department charged the
-- request directly, the reference (charge slip) number of that charge.
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "DoctorID" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "ReferenceNum" TEXT COLLATE NOCASE;

-- The numbers the database gives out: Name 'REQUEST' the request numbers of the
-- logbook, 'CHARGE' the reference numbers of the departments' direct charging.
-- A missing row starts from 1000 (the demo's own requests number below that).
CREATE TABLE "STATION.tbNurseSequence" (
    "Name"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "LastNum" INTEGER NOT NULL
);

-- Per nurse, the laboratory requests of the batch she sent last: what the
-- laboratory request form prints. Each send empties the nurse's rows first.
CREATE TABLE "STATION.tbNurse_StatRequest" (
    "ExamID"      TEXT COLLATE NOCASE,
    "SpecimenID"  TEXT COLLATE NOCASE,
    "SectionID"   TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE NOT NULL,
    "Stat"        TEXT COLLATE NOCASE,
    "StationID"   TEXT COLLATE NOCASE,
    "RequestDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurse_StatRequest_UserID" ON "STATION.tbNurse_StatRequest" ("UserID");

-- Per nurse, the requests a department charged directly at her last send (the
-- lines of that charge); each send empties the nurse's rows first.
CREATE TABLE "STATION.tbNurse_DepartmentCharging" (
    "UserID"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"      TEXT COLLATE NOCASE,
    "RevenueID"  TEXT COLLATE NOCASE,
    "ItemID"     TEXT COLLATE NOCASE,
    "RequestNum" TEXT COLLATE NOCASE,
    "Quantity"   REAL,
    "Amount"     REAL,
    "RefNum"     TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurse_DepartmentCharging_UserID" ON "STATION.tbNurse_DepartmentCharging" ("UserID");

-- Charges let through on a cash-basis account by a supervisor's approval, one row
-- per request: the amount, the supervisor and the reason.
CREATE TABLE "STATION.tbBillAdjustInfo" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RevenueID"    TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "Amount"       REAL,
    "SupervisorID" TEXT COLLATE NOCASE,
    "Quantity"     REAL,
    "RequestNum"   TEXT COLLATE NOCASE,
    "Reason"       TEXT COLLATE NOCASE,
    "TransDate"    DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbBillAdjustInfo_IDNum" ON "STATION.tbBillAdjustInfo" ("IDNum");

-- ---- Requests to the other departments and the workspace's entry points.
-- The departments whose items a station charges and requests for its patients
-- (pharmacy, central supply, nursing services, ...), in the order its entry
-- forms list them; their stock locations are where the entries look up the
-- stock on hand.
CREATE TABLE "STATION.tbNurseChargingCodes" (
    "StationID" TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE NOT NULL,
    "SortOrder" INTEGER DEFAULT 0
);
CREATE INDEX "STATION.tbNurseChargingCodes_StationID" ON "STATION.tbNurseChargingCodes" ("StationID");

-- ---- The notification buttons, the idle lock and the station reports menu.
-- What waits for a station elsewhere in the hospital, as the departments'
-- programs leave it for the nurses: NoticeType 'AP' verified results for
-- batch printing, 'CS' bill claim slips to print, 'DI' discharge instructions
-- to write, 'RR' revoked requests, 'PV' laboratory panic values, 'CL' and
-- 'OR' confirmed cath-lab and operating-room schedules, 'NP' new patients to
-- acknowledge, 'DO' doctors' orders, 'LR' laboratory results to receive,
-- 'PP' paid patients awaiting discharge. A notice is done once
-- AcknowledgedDate is set.
CREATE TABLE "STATION.tbNurseStationNotice" (
    "NoticeType"       TEXT COLLATE NOCASE NOT NULL,
    "StationID"        TEXT COLLATE NOCASE NOT NULL,
    "IDNum"            TEXT COLLATE NOCASE,
    "HospNum"          TEXT COLLATE NOCASE,
    "RefNum"           TEXT COLLATE NOCASE,
    "Description"      TEXT COLLATE NOCASE,
    "NoticeDate"       DATETIME COLLATE TSDATE,
    "AcknowledgedBy"   TEXT COLLATE NOCASE,
    "AcknowledgedDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurseStationNotice_Station" ON "STATION.tbNurseStationNotice" ("StationID", "NoticeType");
CREATE INDEX "STATION.tbNurseStationNotice_IDNum" ON "STATION.tbNurseStationNotice" ("IDNum", "NoticeType");
-- The discharged list of a station (Nurse_dischargeList): the patients
-- discharged on a date and those whose discharge order is out.
CREATE TABLE "STATION.tbNurseDischargeList" (
    "StationID"       TEXT COLLATE NOCASE,
    "RoomID"          TEXT COLLATE NOCASE,
    "IDNum"           TEXT COLLATE NOCASE,
    "PatientName"     TEXT COLLATE NOCASE,
    "AdmDate"         DATETIME COLLATE TSDATE,
    "DcrDate"         DATETIME COLLATE TSDATE,
    "DischargeStatus" TEXT COLLATE NOCASE,
    "Result"          TEXT COLLATE NOCASE,
    "Disposition"     TEXT COLLATE NOCASE
);
-- The code blue log: one row per code blue attended on an admission, with
-- the station of the patient's room, when it was attended, the remarks (the
-- outcome in front of them when the outcome dialog wrote the row), the nurse
-- who entered it and when. The database numbers the rows.
CREATE TABLE "STATION.tbNurseCodeBlue" (
    "SequenceNo" INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"      TEXT COLLATE NOCASE,
    "StationID"  TEXT COLLATE NOCASE,
    "RoomID"     TEXT COLLATE NOCASE,
    "EventDate"  DATETIME COLLATE TSDATE,
    "Remarks"    TEXT COLLATE NOCASE,
    "UserID"     TEXT COLLATE NOCASE,
    "DateLogged" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurseCodeBlue_IDNum" ON "STATION.tbNurseCodeBlue" ("IDNum");

-- The level of care of an admission per date and nurse shift (one entry per
-- date and shift), with the nurse who wrote it and when, and the room and
-- station of the patient when the entry was made.
CREATE TABLE "STATION.TBNURSELOC" (
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "Transdate"   DATETIME COLLATE TSDATE,
    "Shift"       TEXT COLLATE NOCASE,
    "LevelOfCare" TEXT COLLATE NOCASE,
    "NurseID"     TEXT COLLATE NOCASE,
    "StampDate"   DATETIME COLLATE TSDATE,
    "RoomID"      TEXT COLLATE NOCASE,
    "StationID"   TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.TBNURSELOC_IDNum" ON "STATION.TBNURSELOC" ("IDNum", "Transdate");

-- The nurse supervisors' activities tallied on the daily monitoring sheet
-- (Status 'A' = listed on a new sheet), in ActivityID order.
CREATE TABLE "STATION.tbBuildSupervisorActivity" (
    "ActivityID" INTEGER PRIMARY KEY,
    "Activity"   TEXT COLLATE NOCASE,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A'
);

-- The daily monitoring sheet, one record per date whichever station saved
-- it: every activity row packed into Value as "activity:c1:c2:c3:|", the
-- supervisor on duty per shift, and who saved it when.
CREATE TABLE "STATION.tbSupervisorActivities" (
    "Value"            TEXT COLLATE NOCASE,
    "Date"             DATETIME COLLATE TSDATE,
    "UserID"           TEXT COLLATE NOCASE,
    "Transdate"        DATETIME COLLATE TSDATE,
    "SupervisorShift1" TEXT COLLATE NOCASE,
    "SupervisorShift2" TEXT COLLATE NOCASE,
    "SupervisorShift3" TEXT COLLATE NOCASE
);

-- Single administrations of medicines on the medication record: category
-- '1' parenteral (with the injection site), '2' oral, suppositories and
-- others; the date and time given as the nurse picked them, the measure
-- quantities as typed, and the nurse who signed.
CREATE TABLE "STATION.tbNurseMedicationRecord" (
    "Hospnum"     TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "ItemID"      TEXT COLLATE NOCASE,
    "ItemName"    TEXT COLLATE NOCASE,
    "Dosage"      TEXT COLLATE NOCASE,
    "TransDate"   DATETIME COLLATE TSDATE,
    "ProcessDate" TEXT COLLATE NOCASE,
    "ProcessTime" TEXT COLLATE NOCASE,
    "Category"    TEXT COLLATE NOCASE,
    "Site"        TEXT COLLATE NOCASE,
    "TBS"         TEXT COLLATE NOCASE,
    "TwoPtFiveCC" TEXT COLLATE NOCASE,
    "FiveCC"      TEXT COLLATE NOCASE,
    "TenCC"       TEXT COLLATE NOCASE,
    "MedGlass"    TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE
);

-- ---- The patient's doctors, the discharge-order notice by SMS and the
-- per-patient printouts.

-- The dates on which each further doctor of an admission was referred (one
-- row per admission): DR2 to DR5 attending doctors 2 to 5, DR6 to DR15 and
-- DR18 to DR27 the further attending or referring doctors, DR16 the
-- admitting and DR17 the referring doctor. The admitting office keeps it.
CREATE TABLE "STATION.TBUPDATEDRLOGS" (
    "IDNUM" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "DR2"  DATETIME COLLATE TSDATE, "DR3"  DATETIME COLLATE TSDATE, "DR4"  DATETIME COLLATE TSDATE,
    "DR5"  DATETIME COLLATE TSDATE, "DR6"  DATETIME COLLATE TSDATE, "DR7"  DATETIME COLLATE TSDATE,
    "DR8"  DATETIME COLLATE TSDATE, "DR9"  DATETIME COLLATE TSDATE, "DR10" DATETIME COLLATE TSDATE,
    "DR11" DATETIME COLLATE TSDATE, "DR12" DATETIME COLLATE TSDATE, "DR13" DATETIME COLLATE TSDATE,
    "DR14" DATETIME COLLATE TSDATE, "DR15" DATETIME COLLATE TSDATE, "DR16" DATETIME COLLATE TSDATE,
    "DR17" DATETIME COLLATE TSDATE, "DR18" DATETIME COLLATE TSDATE, "DR19" DATETIME COLLATE TSDATE,
    "DR20" DATETIME COLLATE TSDATE, "DR21" DATETIME COLLATE TSDATE, "DR22" DATETIME COLLATE TSDATE,
    "DR23" DATETIME COLLATE TSDATE, "DR24" DATETIME COLLATE TSDATE, "DR25" DATETIME COLLATE TSDATE,
    "DR26" DATETIME COLLATE TSDATE, "DR27" DATETIME COLLATE TSDATE
);

-- The outgoing text messages of the stations: the hospital's message gateway
-- sends each row whose Status is 'P' (pending) and marks it 'S' (sent) or
-- 'F' (failed). The discharge-order notice writes one row per doctor notified.
CREATE TABLE "STATION.tbNurseSMSOutbox" (
    "SMSID"       INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"       TEXT COLLATE NOCASE,
    "DoctorName"  TEXT COLLATE NOCASE,
    "Patient"     TEXT COLLATE NOCASE,
    "CellphoneNo" TEXT COLLATE NOCASE,
    "Message"     TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "Transdate"   DATETIME COLLATE TSDATE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'P'
);

-- Vital signs, one row per set taken.
CREATE TABLE "STATION.tbNurseVitalSigns" (
    "TransNum"    INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNUM"       TEXT COLLATE NOCASE NOT NULL,
    "TRANSDATE"   DATETIME COLLATE TSDATE,
    "BP"          TEXT COLLATE NOCASE,
    "TEMPERATURE" TEXT COLLATE NOCASE,
    "PULSERATE"   TEXT COLLATE NOCASE,
    "RESPRATE"    TEXT COLLATE NOCASE,
    "O2Sat"       TEXT COLLATE NOCASE,
    "NInitial"    TEXT COLLATE NOCASE,
    "Protocol"    TEXT COLLATE NOCASE,
    "ProcItemID"  TEXT COLLATE NOCASE,
    "Remarks3"    TEXT COLLATE NOCASE
);
-- An admission's sets in the order they were taken (the transaction number
-- follows in the index), read without sorting them.
CREATE INDEX "STATION.tbNurseVitalSigns_IDNUM" ON "STATION.tbNurseVitalSigns" ("IDNUM", "TRANSDATE");

-- The monitoring marker of an admission: the protocol the patient is under
-- and when its last set of vital signs was taken (Status 'DONE').
CREATE TABLE "STATION.tbNurseMonitorMarker" (
    "IDNum"       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "BP"          TEXT COLLATE NOCASE,
    "Temperature" TEXT COLLATE NOCASE,
    "PulseRate"   TEXT COLLATE NOCASE,
    "RespRate"    TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "Protocol"    TEXT COLLATE NOCASE,
    "ProcItemID"  TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE,
    "LastDone"    DATETIME COLLATE TSDATE
);

-- Nurses' notes by shift; Problem is the focus of a note written as focus,
-- data, action and response.
CREATE TABLE "STATION.tbNurseNotes" (
    "TransNum"  INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "Transdate" DATETIME COLLATE TSDATE,
    "Dayshift"  TEXT COLLATE NOCASE,
    "Problem"   TEXT COLLATE NOCASE,
    "Notes"     TEXT COLLATE NOCASE,
    "UserID"    TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseNotes_IDNum" ON "STATION.tbNurseNotes" ("IDNum");

-- The nurse's admission record of an admission (the patient profile): the
-- past (PH), personal and social (PSH) and family (FH) history codes, the
-- physical examination (PE...) and the review of systems.
CREATE TABLE "STATION.tbNurseProfile" (
    "HospNum"            TEXT COLLATE NOCASE NOT NULL,
    "IDNum"              TEXT COLLATE NOCASE NOT NULL,
    "BriefHistory"       TEXT COLLATE NOCASE,
    "PEskin"             TEXT COLLATE NOCASE,
    "PEheadneck"         TEXT COLLATE NOCASE,
    "PEthorax"           TEXT COLLATE NOCASE,
    "PEabdomen"          TEXT COLLATE NOCASE,
    "PEextremeties"      TEXT COLLATE NOCASE,
    "PElympnodes"        TEXT COLLATE NOCASE,
    "PEgenitalia"        TEXT COLLATE NOCASE,
    "PErectal"           TEXT COLLATE NOCASE,
    "PEneurological"     TEXT COLLATE NOCASE,
    "PH1"                TEXT COLLATE NOCASE,
    "PH2"                TEXT COLLATE NOCASE,
    "PH3"                TEXT COLLATE NOCASE,
    "PH4"                TEXT COLLATE NOCASE,
    "PSH1"               TEXT COLLATE NOCASE,
    "PSH2"               TEXT COLLATE NOCASE,
    "PSH3"               TEXT COLLATE NOCASE,
    "FH1"                TEXT COLLATE NOCASE,
    "FH2"                TEXT COLLATE NOCASE,
    "FH3"                TEXT COLLATE NOCASE,
    "FH4"                TEXT COLLATE NOCASE,
    "TransDate"          DATETIME COLLATE TSDATE,
    "UserID"             TEXT COLLATE NOCASE,
    "Others"             TEXT COLLATE NOCASE,
    "PEOthers"           TEXT COLLATE NOCASE,
    "PastHistory"        TEXT COLLATE NOCASE,
    "CourseWard"         TEXT COLLATE NOCASE,
    "GeneralSurvey"      TEXT COLLATE NOCASE,
    "PEConstitutional"   TEXT COLLATE NOCASE,
    "PEEyes"             TEXT COLLATE NOCASE,
    "PEENT"              TEXT COLLATE NOCASE,
    "PECardioVascular"   TEXT COLLATE NOCASE,
    "PERespiratory"      TEXT COLLATE NOCASE,
    "PEGastroIntestinal" TEXT COLLATE NOCASE,
    "PEGenitourinary"    TEXT COLLATE NOCASE,
    "PEMuscuskeletal"    TEXT COLLATE NOCASE,
    "HeadReview"         TEXT COLLATE NOCASE,
    "OtherReview"        TEXT COLLATE NOCASE,
    PRIMARY KEY ("HospNum", "IDNum")
);
CREATE INDEX "STATION.tbNurseProfile_IDNum" ON "STATION.tbNurseProfile" ("IDNum");

-- The course in the ward of an admission, where the hospital keeps it apart
-- from the profile.
CREATE TABLE "STATION.TBCOURSEWARD" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Action"    TEXT COLLATE NOCASE,
    "UserID"    TEXT COLLATE NOCASE,
    "TransDate" DATETIME COLLATE TSDATE
);

-- The station's shift names for the nurses' notes and the medication sheet
-- (Status '1' = in use); without rows the program keeps its built-in list.
CREATE TABLE "STATION.tbNurseShifts" (
    "Shift"  TEXT COLLATE NOCASE NOT NULL,
    "Status" TEXT COLLATE NOCASE DEFAULT '1'
);

-- The nurse's pre-operative checklist and the pre-anesthetic evaluation, one
-- row per admission each, written by STATION..Nurse_SavePreOp and
-- STATION..Nurse_PreAnes. Repeated boxes and yes/no buttons are packed lists
-- (":;" before every element).
CREATE TABLE "STATION.tbNursePreOp" (
    "IDNum"            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Surgeon"          TEXT COLLATE NOCASE,
    "Anesthesiologist" TEXT COLLATE NOCASE,
    "TimeSched"        TEXT COLLATE NOCASE,
    "DateSched"        TEXT COLLATE NOCASE,
    "Operation"        TEXT COLLATE NOCASE,
    "Spiritual"        TEXT COLLATE NOCASE,
    "ByWhom"           TEXT COLLATE NOCASE,
    "YesNo"            TEXT COLLATE NOCASE,
    "Remarks"          TEXT COLLATE NOCASE,
    "Medicine"         TEXT COLLATE NOCASE,
    "Dose"             TEXT COLLATE NOCASE,
    "Time"             TEXT COLLATE NOCASE,
    "Signs"            TEXT COLLATE NOCASE,
    "UserID"           TEXT COLLATE NOCASE,
    "Transdate"        DATETIME COLLATE TSDATE
);
CREATE TABLE "STATION.tbNursePreAnesthetic" (
    "IDNum"            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Surgeon"          TEXT COLLATE NOCASE,
    "Anesthesiologist" TEXT COLLATE NOCASE,
    "TimeSched"        TEXT COLLATE NOCASE,
    "DateSched"        TEXT COLLATE NOCASE,
    "Operation"        TEXT COLLATE NOCASE,
    "PreOperative"     TEXT COLLATE NOCASE,
    "YesNo"            TEXT COLLATE NOCASE,
    "Remarks"          TEXT COLLATE NOCASE,
    "OtherBoxes"       TEXT COLLATE NOCASE,
    "UserID"           TEXT COLLATE NOCASE,
    "Transdate"        DATETIME COLLATE TSDATE
);

-- The record of a patient leaving against medical advice, one row per
-- admission: the reason (ReasonHAMA), why the patient cannot sign (Reason),
-- the relative, the relation, the witness, and the date ("mm/dd/yyyy") and
-- time ("hh:mm:ss AM") as the nurse gave them.
CREATE TABLE "STATION.tbNurseHAMA" (
    "IDNum"      TEXT COLLATE NOCASE NOT NULL,
    "Reason"     TEXT COLLATE NOCASE,
    "Relative"   TEXT COLLATE NOCASE,
    "Relation"   TEXT COLLATE NOCASE,
    "Witness"    TEXT COLLATE NOCASE,
    "Date"       TEXT COLLATE NOCASE,
    "Time"       TEXT COLLATE NOCASE,
    "Transdate"  DATETIME COLLATE TSDATE,
    "UserID"     TEXT COLLATE NOCASE,
    "Hostname"   TEXT COLLATE NOCASE,
    "ReasonHAMA" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseHAMA_IDNum" ON "STATION.tbNurseHAMA" ("IDNum");
-- The patient's authorization for a surgical treatment, one row per
-- admission; DateSigned is the date the consent was signed.
CREATE TABLE "STATION.tbSurgicalAuthorization" (
    "IDNum"          TEXT COLLATE NOCASE NOT NULL,
    "Surgeon"        TEXT COLLATE NOCASE,
    "Exception"      TEXT COLLATE NOCASE,
    "Witness"        TEXT COLLATE NOCASE,
    "DateSigned"     DATETIME COLLATE TSDATE,
    "Reason"         TEXT COLLATE NOCASE,
    "Representative" TEXT COLLATE NOCASE,
    "Relation"       TEXT COLLATE NOCASE,
    "Transdate"      DATETIME COLLATE TSDATE,
    "HostName"       TEXT COLLATE NOCASE,
    "UserID"         TEXT COLLATE NOCASE,
    "Operation"      TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbSurgicalAuthorization_IDNum" ON "STATION.tbSurgicalAuthorization" ("IDNum");

-- Fluid intake and output per admission, date and shift ("0" to "2" the
-- day's three shifts, "3" the nurse's 24-hour total).
CREATE TABLE "STATION.tbNurseFluid" (
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "DateEntered" TEXT COLLATE NOCASE,
    "Shift"       TEXT COLLATE NOCASE,
    "Oral"        TEXT COLLATE NOCASE,
    "Parenteral"  TEXT COLLATE NOCASE,
    "InputTotal"  TEXT COLLATE NOCASE,
    "Urine"       TEXT COLLATE NOCASE,
    "Drainage"    TEXT COLLATE NOCASE,
    "Others"      TEXT COLLATE NOCASE,
    "OutputTotal" TEXT COLLATE NOCASE,
    "NurseID"     TEXT COLLATE NOCASE,
    "Transdate"   DATETIME COLLATE TSDATE,
    "Hostname"    TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseFluid_IDNum" ON "STATION.tbNurseFluid" ("IDNum");

-- ---- The station report items: the room occupancy of a month, staged by
-- STATION..sp_Save_RoomOccupancy for the occupancy report. OccupancyMonth is
-- "yyyy-mm"; Patients counts the admissions that stayed in the room during
-- the month.
CREATE TABLE "STATION.tbNurseRoomOccupancy" (
    "OccupancyMonth" TEXT COLLATE NOCASE NOT NULL,
    "StationID"      TEXT COLLATE NOCASE,
    "RoomID"         TEXT COLLATE NOCASE NOT NULL,
    "Capacity"       INTEGER DEFAULT 0,
    "Patients"       INTEGER DEFAULT 0
);

-- ---- The station report items: the stock movement of an inventory location,
-- staged by STATION..InventoryMonitoring for the inventory monitoring report.
-- Beginning is the stock before the period, Received and Issued what came in
-- and went out during it, Ending the stock at its end.
CREATE TABLE "STATION.tbNurseInventoryMonitoring" (
    "LocationID"  TEXT COLLATE NOCASE NOT NULL,
    "ItemID"      TEXT COLLATE NOCASE NOT NULL,
    "Description" TEXT COLLATE NOCASE,
    "Beginning"   REAL DEFAULT 0,
    "Received"    REAL DEFAULT 0,
    "Issued"      REAL DEFAULT 0,
    "Ending"      REAL DEFAULT 0
);

-- ---- The discharge order and the room transfer.
-- The items of the billing checklist that the discharge order shows, in ItemNo order
-- (Status 'A' = offered). Items 1 to 5 carry their description into the order's
-- remarks while pending; Pending '1' starts an item as pending when nothing was stored.
CREATE TABLE "STATION.tbNurse_BillingCheckListItems" (
    "ItemNo"      INTEGER NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Pending"     TEXT COLLATE NOCASE DEFAULT '0',
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);
-- The checklist items that were checked/done when an admission's order was last sent.
CREATE TABLE "STATION.tbNurse_BillingCheckList" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "ItemNo"    INTEGER NOT NULL,
    "UserID"    TEXT COLLATE NOCASE,
    "TransDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurse_BillingCheckList_IDNum" ON "STATION.tbNurse_BillingCheckList" ("IDNum");
-- The discharge instructions and take-home medications written on the instruction
-- sheets, one row per admission, keyed by the sheet's number TransNum. UserID
-- wrote the sheet, UpdatedBy last changed its texts.
CREATE TABLE "STATION.tbNurseDischargeInstructions" (
    "TransNum"     INTEGER PRIMARY KEY,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL UNIQUE,
    "Instructions" TEXT COLLATE NOCASE,
    "Medications"  TEXT COLLATE NOCASE,
    "HomeCarePlan" TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE,
    "TransDate"    DATETIME COLLATE TSDATE,
    "CheckUpTo"    TEXT COLLATE NOCASE,
    "CheckUpInOn"  TEXT COLLATE NOCASE,
    "UpdatedBy"    TEXT COLLATE NOCASE,
    "UpdatedDate"  DATETIME COLLATE TSDATE,
    "ClinicContact" TEXT COLLATE NOCASE,
    "FollowUpLab"  TEXT COLLATE NOCASE,
    -- the New sheet's diet, food and drug allergies, agency referral and
    -- activities of daily living
    "Diet"           TEXT COLLATE NOCASE,
    "FoodAllergy"    TEXT COLLATE NOCASE,
    "DrugAllergy"    TEXT COLLATE NOCASE,
    "AgencyReferral" TEXT COLLATE NOCASE,
    "Activity"       TEXT COLLATE NOCASE
);
-- The take-home medicines of an admission, one row per line of a sheet's
-- medicine grid, replaced as a whole on every save, and its return appointments
-- (the New sheet). Version 3 keeps "hours of sleep" in Time and "as needed" in
-- Frequency; PotentialSideEffects is null on rows written before the New sheet
-- kept it.
CREATE TABLE "STATION.tbNurseDischargeMedications" (
    "RowID"                INTEGER PRIMARY KEY, -- stand-in only
    "IDNum"                TEXT COLLATE NOCASE NOT NULL,
    "Drug"                 TEXT COLLATE NOCASE,
    "Dose"                 TEXT COLLATE NOCASE,
    "Frequency"            TEXT COLLATE NOCASE,
    "Duration"             TEXT COLLATE NOCASE,
    "TimeA"                TEXT COLLATE NOCASE,
    "TimeB"                TEXT COLLATE NOCASE,
    "TimeC"                TEXT COLLATE NOCASE,
    "Time"                 TEXT COLLATE NOCASE,
    "Quantity"             TEXT COLLATE NOCASE,
    "Route"                TEXT COLLATE NOCASE,
    "Remarks"              TEXT COLLATE NOCASE,
    "PotentialSideEffects" TEXT COLLATE NOCASE,
    "UserID"               TEXT COLLATE NOCASE,
    "Transdate"            DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurseDischargeMedications_IDNum" ON "STATION.tbNurseDischargeMedications" ("IDNum");
CREATE TABLE "STATION.tbNurseDischargeReturnAppointment" (
    "RowID"            INTEGER PRIMARY KEY, -- stand-in only
    "Idnum"            TEXT COLLATE NOCASE NOT NULL,
    "Doctor"           TEXT COLLATE NOCASE,
    "Specialization"   TEXT COLLATE NOCASE,
    "Clinic"           TEXT COLLATE NOCASE,
    "AppointmentDate"  TEXT COLLATE NOCASE,
    "Remarks"          TEXT COLLATE NOCASE,
    "UserID"           TEXT COLLATE NOCASE,
    "Transdate"        DATETIME COLLATE TSDATE,
    "DoctorID"         TEXT COLLATE NOCASE,
    "SpecializationID" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseDischargeReturnAppointment_Idnum" ON "STATION.tbNurseDischargeReturnAppointment" ("Idnum");
-- The home care plan of an admission as last saved (one per admission), and the
-- station's templates a plan may start from (Status 1 active).
CREATE TABLE "STATION.tbNurseHomeCarePlan" (
    "IDNum"           TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "PatientName"     TEXT COLLATE NOCASE,
    "Age"             TEXT COLLATE NOCASE,
    "PlanDate"        DATETIME COLLATE TSDATE,
    "ActivityLevel"   TEXT COLLATE NOCASE,
    "DietInstruction" TEXT COLLATE NOCASE,
    "Treatment"       TEXT COLLATE NOCASE,
    "WhatToObserve"   TEXT COLLATE NOCASE,
    "Consideration"   TEXT COLLATE NOCASE,
    "DescriptionID"   TEXT COLLATE NOCASE,
    "DocName"         TEXT COLLATE NOCASE,
    "DocDate"         DATETIME COLLATE TSDATE,
    "ReceivedBy"      TEXT COLLATE NOCASE,
    "ReceivedDate"    DATETIME COLLATE TSDATE,
    "GuardianName"    TEXT COLLATE NOCASE,
    "DischargeNurse"  TEXT COLLATE NOCASE,
    "UserID"          TEXT COLLATE NOCASE,
    "TransDate"       DATETIME COLLATE TSDATE
);
CREATE TABLE "STATION.tbHCPInterpretation" (
    "Code"            INTEGER PRIMARY KEY,
    "Description"     TEXT COLLATE NOCASE,
    "ActivityLevel"   TEXT COLLATE NOCASE,
    "DietInstruction" TEXT COLLATE NOCASE,
    "Treatment"       TEXT COLLATE NOCASE,
    "WhatToObserve"   TEXT COLLATE NOCASE,
    "Consideration"   TEXT COLLATE NOCASE,
    "Status"          INTEGER DEFAULT 1,
    "StationID"       TEXT COLLATE NOCASE,
    "UserID"          TEXT COLLATE NOCASE,
    "TransDate"       DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbHCPInterpretation_StationID" ON "STATION.tbHCPInterpretation" ("StationID", "Description");
-- '1' marks a problem of the admission whose charges are claimed separately.
ALTER TABLE "STATION.tbPatientProblem" ADD COLUMN "AllowSeparateClaim" TEXT COLLATE NOCASE DEFAULT '0';
-- The posted charges a nurse assigned to a separately claimable patient problem:
-- a charge's key (the line of the stock card, Source '0', or of the bill, Source
-- '1') with the problem's code.
CREATE TABLE "STATION.tbNursePatientProblemCharge" (
    "ChargeKey" TEXT COLLATE NOCASE NOT NULL,
    "Source"    TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE,
    "ItemID"    TEXT COLLATE NOCASE,
    "RefNum"    TEXT COLLATE NOCASE,
    "PPCode"    TEXT COLLATE NOCASE,
    PRIMARY KEY ("ChargeKey", "Source")
);
-- The discharge order may not go to billing before the instruction sheet is complete.
ALTER TABLE "STATION.tbNursing_Settings" ADD COLUMN "RequireDcrInstructionsBeforeClearance" INTEGER DEFAULT 0;
-- The discharge lists offer the hospital's result and disposition tables as
-- drop-down lists in place of the fixed options.
ALTER TABLE "STATION.tbNursing_Settings" ADD COLUMN "isAllowShowNewResult" INTEGER DEFAULT 0;
-- ---- Posting charges.
-- The mark-up, in percent, on the cost of items charged to patients of an
-- admission type (type 9 pays cost plus its mark-up where the hospital lists cost).
CREATE TABLE "STATION.tbCoMarkUp" (
    "AdmissionTypeID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Markup"          REAL DEFAULT 0
);

-- Oxygen tanks opened for patients: one row per tank, Status 1 while open and 0
-- once closed (by whom and when) or its charge revoked. Refnum, Quantity and Amount
-- are those of the charge line that opened it.
CREATE TABLE "STATION.tbOpenClosetank" (
    "StationID"   TEXT COLLATE NOCASE,
    "HospNum"     TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "ItemID"      TEXT COLLATE NOCASE,
    "OpenDate"    DATETIME COLLATE TSDATE,
    "OpenBy"      TEXT COLLATE NOCASE,
    "Refnum"      TEXT COLLATE NOCASE,
    "Quantity"    TEXT COLLATE NOCASE,
    "Amount"      TEXT COLLATE NOCASE,
    "Status"      INTEGER DEFAULT 1,
    "CloseBy"     TEXT COLLATE NOCASE,
    "ClosingTime" DATETIME COLLATE TSDATE
);
-- A room-transfer request carries the transfer's date and time, the new room's rate and
-- the station's flag ('0').
ALTER TABLE "STATION.tbRoomTransferRequest" ADD COLUMN "TransferDate" DATETIME COLLATE TSDATE;
ALTER TABLE "STATION.tbRoomTransferRequest" ADD COLUMN "RoomRate" REAL;
ALTER TABLE "STATION.tbRoomTransferRequest" ADD COLUMN "TransferFlag" TEXT COLLATE NOCASE;
CREATE INDEX "STATION.tbOpenClosetank_IDNum" ON "STATION.tbOpenClosetank" ("IDNum");

-- PSI readings of oxygen charged by pressure consumed, one row per charge line.
CREATE TABLE "STATION.tbOxygenMonitoring" (
    "IDNum"          TEXT COLLATE NOCASE NOT NULL,
    "RefNum"         TEXT COLLATE NOCASE,
    "ItemID"         TEXT COLLATE NOCASE,
    "InitialReading" REAL,
    "LastReading"    REAL,
    "Quantity"       TEXT COLLATE NOCASE,
    "Amount"         TEXT COLLATE NOCASE,
    "TankNo"         TEXT COLLATE NOCASE,
    "UserID"         TEXT COLLATE NOCASE,
    "StationID"      TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE
);

-- ---- Who viewed which laboratory result, where the hospital logs it: charge
-- slip, request (empty for a whole charge slip), "Per exam" or "Per
-- Chargeslip", the re-validated user, when, the workstation, the admission.
CREATE TABLE "STATION.TBVIEWRESULTHISTORY" (
    "ChargeSlip"  TEXT COLLATE NOCASE,
    "RequestNum"  TEXT COLLATE NOCASE,
    "ViewKind"    TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "ViewDate"    TEXT COLLATE NOCASE,
    "Workstation" TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE
);

-- ---- Capillary blood glucose tests of an admission, one per reference
-- number; ResultStatus 'V' once validated.
CREATE TABLE "STATION.tbglucoseResult" (
    "IDNo"         TEXT COLLATE NOCASE NOT NULL,
    "HospNo"       TEXT COLLATE NOCASE,
    "RefNo"        TEXT COLLATE NOCASE NOT NULL,
    "TestDate"     DATETIME COLLATE TSDATE,
    "Result"       TEXT COLLATE NOCASE,
    "Unit"         TEXT COLLATE NOCASE,
    "ResultStatus" TEXT COLLATE NOCASE,
    "EncodedBy"    TEXT COLLATE NOCASE,
    "ValidatedBy"  TEXT COLLATE NOCASE,
    "ExamName"      TEXT COLLATE NOCASE DEFAULT 'CAPILLARY BLOOD GLUCOSE',
    "NormalValues"  TEXT COLLATE NOCASE,
    "PerformedDate" DATETIME COLLATE TSDATE,
    "ResultDate"    DATETIME COLLATE TSDATE,
    "ValidatedDate" DATETIME COLLATE TSDATE,
    "Pathologist"   TEXT COLLATE NOCASE,
    "Remarks"       TEXT COLLATE NOCASE,
    -- As the station's result entry writes and reads them: the normal
    -- values, the performer's name as typed, and when it was performed and
    -- validated.
    "NormalVal"     TEXT COLLATE NOCASE,
    "PerformedBy"   TEXT COLLATE NOCASE,
    "DatePerformed" DATETIME COLLATE TSDATE,
    "DateValidated" DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbglucoseResult_IDNo" ON "STATION.tbglucoseResult" ("IDNo", "RefNo");

-- ---- Results the rehabilitation, pulmonary and neurology departments post to
-- the stations, one row per result of an admission.
CREATE TABLE "STATION.tbPTResult" (
    "RefNum"            TEXT COLLATE NOCASE,
    "RequestNum"        TEXT COLLATE NOCASE NOT NULL,
    "IDNum"             TEXT COLLATE NOCASE NOT NULL,
    "ExamName"          TEXT COLLATE NOCASE,
    "ResultDate"        DATETIME COLLATE TSDATE,
    "Result"            TEXT COLLATE NOCASE,
    "InitialEvaluation" TEXT COLLATE NOCASE,
    "Endorsement"       TEXT COLLATE NOCASE
);
-- FormType "A" is an arterial blood gas result.
CREATE TABLE "STATION.tbPulmoResult" (
    "RequestNum"     TEXT COLLATE NOCASE NOT NULL,
    "IDNum"          TEXT COLLATE NOCASE NOT NULL,
    "ExamName"       TEXT COLLATE NOCASE,
    "TransDate"      DATETIME COLLATE TSDATE,
    "ResultDate"     DATETIME COLLATE TSDATE,
    "DoctorID"       TEXT COLLATE NOCASE,
    "Interpretation" TEXT COLLATE NOCASE,
    "FormType"       TEXT COLLATE NOCASE
);
-- Section "A" is an electroencephalogram; the others nerve conduction and
-- electromyography, filed under FileNumber.
CREATE TABLE "STATION.tbNeuroResult" (
    "Code"        TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "RequestDate" DATETIME COLLATE TSDATE,
    "ChargeSlip"  TEXT COLLATE NOCASE,
    "RequestNum"  TEXT COLLATE NOCASE NOT NULL,
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "Section"     TEXT COLLATE NOCASE,
    "FileNumber"  TEXT COLLATE NOCASE
);

-- ---- Administered medicines. A medicine line of an admission: the request it
-- came from, the quantity the pharmacy posted to it (Quantity) and the nurses
-- gave (Administered), the quantity the patient brought (QtyFromPatient), the
-- doctor's order date, the frequency ordered, and the stock-card entry
-- (SequenceNumber, RefNum) that posted it, whose QuantityRec is the line's
-- unused or going-home quantity.
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "QtyFromPatient" REAL DEFAULT 0;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "OrderDate" DATETIME COLLATE TSDATE;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "Frequency" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "SequenceNumber" INTEGER;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "RefNum" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "PostedDate" DATETIME COLLATE TSDATE;
ALTER TABLE "STATION.tbNursePatientMedicines" ADD COLUMN "UpdatedBy" TEXT COLLATE NOCASE;
CREATE INDEX "STATION.tbNursePatientMedicines_IDNum" ON "STATION.tbNursePatientMedicines" ("IDNum", "ItemID");
-- One line of an admission's list by its request, as the list's upkeep asks
-- for each issue.
CREATE INDEX "STATION.tbNursePatientMedicines_Request" ON "STATION.tbNursePatientMedicines" ("IDNum", "RequestNum", "ItemID");

-- One administration of a medicine line: the quantity given, when, by whom
-- (UserID) and who entered it (EnteredBy), the posting it was given from
-- (TransRequestNum) and the nurse's remarks. The database numbers it.
CREATE TABLE "STATION.tbNurse_AdministeredMedicines" (
    "TransNum"         INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"            TEXT COLLATE NOCASE NOT NULL,
    "ItemID"           TEXT COLLATE NOCASE,
    "RequestNum"       TEXT COLLATE NOCASE,
    "Quantity"         REAL,
    "AdministeredDate" DATETIME COLLATE TSDATE,
    "UserID"           TEXT COLLATE NOCASE,
    "EnteredBy"        TEXT COLLATE NOCASE,
    "TransRequestNum"  TEXT COLLATE NOCASE,
    "Remarks"          TEXT COLLATE NOCASE,
    "TransDate"        DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurse_AdministeredMedicines_IDNum" ON "STATION.tbNurse_AdministeredMedicines" ("IDNum", "ItemID", "RequestNum");

-- A part of a dose: what the nurse measured (unit, posted, current and
-- administered amounts, as text) for the administration numbered TransNo.
CREATE TABLE "STATION.tbAdvMedicineQty" (
    "IDNum"              TEXT COLLATE NOCASE NOT NULL,
    "DrugID"             TEXT COLLATE NOCASE,
    "DrugName"           TEXT COLLATE NOCASE,
    "Unit"               TEXT COLLATE NOCASE,
    "PostedAmount"       TEXT COLLATE NOCASE,
    "CurrentAmount"      TEXT COLLATE NOCASE,
    "AmountAdministered" TEXT COLLATE NOCASE,
    "NurseID"            TEXT COLLATE NOCASE,
    "Transdate"          DATETIME COLLATE TSDATE,
    "Hostname"           TEXT COLLATE NOCASE,
    "TransNo"            TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbAdvMedicineQty_IDNum" ON "STATION.tbAdvMedicineQty" ("IDNum", "DrugID");
-- The electrocardiogram and pulmonary measurements a nurse staged from the
-- heart-station list for the heart station's printouts: one row per
-- admission, replaced at each staging, in the order the procedures take.
CREATE TABLE "STATION.tbNurseECGRep" (
    "rhythm" TEXT, "atrial" TEXT, "ventric" TEXT, "pwave" TEXT, "pr_inter" TEXT, "qrs" TEXT, "st_seg" TEXT,
    "twave" TEXT, "qt_inter" TEXT, "interpret" TEXT, "PatientName" TEXT, "IDNum" TEXT COLLATE NOCASE NOT NULL,
    "Age" TEXT, "ResultDate" TEXT, "ExamTime" TEXT, "RoomID" TEXT, "AttendingDoctor" TEXT, "Cardiologist" TEXT,
    "ResidentID" TEXT, "BP" TEXT, "WT" TEXT
);
CREATE TABLE "STATION.tbNursePulmoRep" (
    "PatientName" TEXT, "Age" TEXT, "EchoClassification" TEXT, "RoomID" TEXT, "Sex" TEXT, "AttendingDoctor" TEXT,
    "Transtime" TEXT, "Height" TEXT, "ResultDate" TEXT, "Result" TEXT, "Cardiologist" TEXT,
    "IDNum" TEXT COLLATE NOCASE NOT NULL
);
-- ---- Posting charges: the nurses' mark-up types that the mark-up dialog
-- offers (Status 'A' active, 'I' inactive); MarkUp is a fraction of the unit
-- price for Operation '*', an amount added for '+'.
CREATE TABLE "STATION.tbNurseMarkUp" (
    "MarkupID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "MarkUp"      REAL DEFAULT 0,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A',
    "Operation"   TEXT COLLATE NOCASE DEFAULT '*'
);
-- The charge-slip counters: one row for the hospital (ChargeSlip, and
-- IChargeSlip for the fifteen-character numbering), one per station.
CREATE TABLE "STATION.tbNurseChargeSlip" (
    "ChargeSlip"  INTEGER DEFAULT 1,
    "IChargeSlip" INTEGER DEFAULT 1
);
CREATE TABLE "STATION.tbNurseChargeSlipTerminal" (
    "StationID"  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "ChargeSlip" INTEGER DEFAULT 1
);
-- The next serial of the hospital's "NS" cash-assessment numbers (both
-- assessment windows draw from it).
ALTER TABLE "STATION.tbNurseChargeSlip" ADD COLUMN "AssessNum" INTEGER;
-- The lines of an assessment slip about to be printed, staged by its number
-- (sp_Nurse_PrintAssessment), so that stations printing at once never meet.
CREATE TABLE "STATION.tbNurseAssessPrint" (
    "RefNum"      TEXT COLLATE NOCASE NOT NULL,
    "IDNum"       TEXT COLLATE NOCASE,
    "RevenueID"   TEXT COLLATE NOCASE,
    "ItemID"      TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Quantity"    REAL DEFAULT 1,
    "Amount"      REAL DEFAULT 0,
    "Remarks"     TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseAssessPrint_RefNum" ON "STATION.tbNurseAssessPrint" ("RefNum");
-- The medicine and supply lines of the late-charge slip a user of a station is
-- about to print.
CREATE TABLE "STATION.tbNurseChargePrint" (
    "ChargeSlip"  TEXT COLLATE NOCASE,
    "StationID"   TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "ItemID"      TEXT COLLATE NOCASE,
    "Amount"      REAL,
    "Quantity"    REAL,
    "RevenueID"   TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseChargePrint_User" ON "STATION.tbNurseChargePrint" ("StationID", "UserID");
-- The lines of the slip a station is about to print, by station and admission.
CREATE TABLE "STATION.tbNurseChargePrintTerminal" (
    "StationID"   TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE,
    "RefNum"      TEXT COLLATE NOCASE,
    "RevenueID"   TEXT COLLATE NOCASE,
    "ItemID"      TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Quantity"    REAL,
    "Amount"      REAL
);
CREATE INDEX "STATION.tbNurseChargePrintTerminal_Station" ON "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum");
-- Unit prices changed on a charge with a supervisor's approval.
CREATE TABLE "STATION.tbSupervisorTransaction" (
    "IDNum"        TEXT COLLATE NOCASE,
    "RevenueID"    TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "SupervisorID" TEXT COLLATE NOCASE,
    "RefNum"       TEXT COLLATE NOCASE,
    "Transaction"  TEXT COLLATE NOCASE,
    "OldPrice"     REAL,
    "NewPrice"     REAL,
    "UserID"       TEXT COLLATE NOCASE,
    "TransDate"    DATETIME COLLATE TSDATE
);
-- Who approved a revoked charge and why it was revoked.
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "RevokeReason" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "RevokeSupervisorID" TEXT COLLATE NOCASE;
-- ---- Pharmacy and supply requests.
-- The dosage (frequency) code of a medicine request, as the nurse chose it;
-- empty for supplies and exams.
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "DosageID" TEXT COLLATE NOCASE;

-- ---- Pharmacy transcription notes: the medicine orders a nurse transcribes
-- for the pharmacy, several under one assessment number. Status is empty
-- while the pharmacy has not acted, 'REVOKED' once the ward revoked the line,
-- and 'OR' followed by the receipt's number once the pharmacy processed it.
CREATE TABLE "STATION.tbNurseTranscription" (
    "TransNum"    INTEGER PRIMARY KEY AUTOINCREMENT,
    "HospNum"     TEXT COLLATE NOCASE,
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "ItemID"      TEXT COLLATE NOCASE,
    "Amount"      REAL DEFAULT 0,
    "Quantity"    TEXT COLLATE NOCASE,
    "DosageID"    TEXT COLLATE NOCASE,
    "TransDate"   DATETIME COLLATE TSDATE,
    "RevenueID"   TEXT COLLATE NOCASE,
    "DoctorID"    TEXT COLLATE NOCASE,
    "UserID"      TEXT COLLATE NOCASE,
    "Remarks"     TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "StationID"   TEXT COLLATE NOCASE,
    "Stat"        TEXT COLLATE NOCASE,
    "IsGeneric"   TEXT COLLATE NOCASE,
    "AssessNum"   TEXT COLLATE NOCASE,
    "RoomID"      TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT '',
    "RevokeDate"  DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNurseTranscription_IDNum" ON "STATION.tbNurseTranscription" ("IDNum");
-- Why and from which station a nurse revoked a request (its reason is the
-- RevokeReason the charges revoke also writes).
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "RevokeStationID" TEXT COLLATE NOCASE;

-- ---- Take-home medicines: the medicines requested for a patient to take home
-- on discharge, one row per line. RecordStatus is empty while pending, 'R'
-- once the ward revoked it (with the revoking user, time and station) and
-- 'X' once the pharmacy processed it under its charge slip.
CREATE TABLE "STATION.tbNurseHomeMeds" (
    "RequestNum"       TEXT COLLATE NOCASE NOT NULL,
    "HospNum"          TEXT COLLATE NOCASE,
    "IDNum"            TEXT COLLATE NOCASE NOT NULL,
    "RevenueID"        TEXT COLLATE NOCASE,
    "ItemID"           TEXT COLLATE NOCASE,
    "Description"      TEXT COLLATE NOCASE,
    "Quantity"         TEXT COLLATE NOCASE,
    "Amount"           REAL DEFAULT 0,
    "DosageID"         TEXT COLLATE NOCASE,
    "RequestDate"      DATETIME COLLATE TSDATE,
    "DoctorID"         TEXT COLLATE NOCASE,
    "DoctorName"       TEXT COLLATE NOCASE,
    "UserID"           TEXT COLLATE NOCASE,
    "Remarks"          TEXT COLLATE NOCASE,
    "StationID"        TEXT COLLATE NOCASE,
    "Stat"             TEXT COLLATE NOCASE,
    "IsGeneric"        TEXT COLLATE NOCASE,
    "RecordStatus"     TEXT COLLATE NOCASE DEFAULT '',
    "ChargeSlip"       TEXT COLLATE NOCASE,
    "ProcessBy"        TEXT COLLATE NOCASE,
    "ProcessDate"      DATETIME COLLATE TSDATE,
    "Revoke_UserID"    TEXT COLLATE NOCASE,
    "Revoke_Date"      DATETIME COLLATE TSDATE,
    "Revoke_StationID" TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseHomeMeds_IDNum" ON "STATION.tbNurseHomeMeds" ("IDNum");
CREATE INDEX "STATION.tbNurseHomeMeds_RequestNum" ON "STATION.tbNurseHomeMeds" ("RequestNum");

-- The hospital's standard operating procedures the nurses read from the
-- workspace: title, code, quality-procedure number, what it says and the
-- department that keeps it. RecordStatus 1 = in force.
CREATE TABLE "STATION.tbSOP" (
    "SOPCode"        TEXT COLLATE NOCASE NOT NULL,
    "QPNumber"       TEXT COLLATE NOCASE,
    "SOPTitle"       TEXT COLLATE NOCASE,
    "SOPDescription" TEXT COLLATE NOCASE,
    "Department"     TEXT COLLATE NOCASE,
    "RecordStatus"   INTEGER DEFAULT 1
);

-- ---- The case-rate discharge order.
-- The final diagnosis and procedure codes of an admission's case-rate order, with
-- the descriptions the nurse settled on; CASETYPE '1' first case rate, '2' second,
-- empty untagged.
CREATE TABLE "STATION.tbPxICDRVS" (
    "IDNUM"          TEXT COLLATE NOCASE NOT NULL,
    "ICD"            TEXT COLLATE NOCASE,
    "RVS"            TEXT COLLATE NOCASE,
    "ICDDescription" TEXT COLLATE NOCASE,
    "RVSDescription" TEXT COLLATE NOCASE,
    "CASETYPE"       TEXT COLLATE NOCASE,
    "OperationDate"  DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbPxICDRVS_IDNUM" ON "STATION.tbPxICDRVS" ("IDNUM");

-- The specific descriptions (sub-descriptions) a nurse may choose for an ICD
-- code, in the order they are offered.
CREATE TABLE "STATION.TBPHICSUBDESC" (
    "CODE"    TEXT COLLATE NOCASE NOT NULL,
    "SubDesc" TEXT COLLATE NOCASE,
    "Order"   INTEGER DEFAULT 0
);
CREATE INDEX "STATION.TBPHICSUBDESC_CODE" ON "STATION.TBPHICSUBDESC" ("CODE");

-- ---- Referrals of admitted patients to the medical social service: the five
-- reasons ticked ('Y'/'N') with the others text, the nurse and station that
-- referred, and the service's answer. STATUS 'P' pending, 'R' revoked,
-- 'I' include to bill, 'C' cash-basis, 'D' disapproved.
CREATE TABLE "STATION.tbNurseMSSReferral" (
    "ReferralNo"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Idnum"        TEXT COLLATE NOCASE NOT NULL,
    "HospNum"      TEXT COLLATE NOCASE,
    "Diagnosis"    TEXT COLLATE NOCASE,
    "Tick1"        TEXT COLLATE NOCASE,
    "Tick2"        TEXT COLLATE NOCASE,
    "Tick3"        TEXT COLLATE NOCASE,
    "Tick4"        TEXT COLLATE NOCASE,
    "Tick5"        TEXT COLLATE NOCASE,
    "Others"       TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE,
    "StationID"    TEXT COLLATE NOCASE,
    "ReferralDate" DATETIME COLLATE TSDATE,
    "STATUS"       TEXT COLLATE NOCASE DEFAULT 'P',
    "DateApproved" DATETIME COLLATE TSDATE,
    "ScheduleDate" DATETIME COLLATE TSDATE,
    "Re"           TEXT COLLATE NOCASE,
    "Category"     TEXT COLLATE NOCASE,
    "ApprovedBy"   TEXT COLLATE NOCASE,
    "MSSRemarks"   TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tbNurseMSSReferral_Station" ON "STATION.tbNurseMSSReferral" ("StationID", "Idnum");

-- The charge-slip sequences of the departments and wards: one row, the next
-- slip number. Other slips (tbNurseOtherSlip) keep a row per kind of slip.
CREATE TABLE "STATION.tbCCUChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbCLChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbCVUChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbDietChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbDRChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbERChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbHEMAChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbHemoChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbICUChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbKidneySlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNucSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNURChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseAUSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseCSSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseCTSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseECSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseEGSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseHCSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseHSSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseLBSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseMGSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseMISlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseMMSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseNESlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseNUSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseONSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNursePASlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNursePHSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNursePTSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseULSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseWCSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseXRSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbORChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbPICUChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbRRChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbSCNChargeSlip" ("ChargeSlip" INTEGER DEFAULT 1);
CREATE TABLE "STATION.tbNurseOtherSlip" (
    "SlipType"   TEXT COLLATE NOCASE,
    "ChargeSlip" INTEGER DEFAULT 1
);

-- ---- A station's acknowledgement of a revoked request: when, and the nurse
-- who acknowledged it, on every line of the request.
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "RevAcknow_Date" DATETIME COLLATE TSDATE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "RevAcknow_UserID" TEXT COLLATE NOCASE;

-- Stewardship forms of sixth-day antimicrobial orders put before a nurse, one
-- row per print: the admission, the order (GenericID holds the order's key,
-- its first request number), until when the form holds, when, by whom and
-- from which workstation.
CREATE TABLE "STATION.tb6thDayABPrintLog" (
    "IDNum"           TEXT COLLATE NOCASE NOT NULL,
    "ExpirationDate"  DATETIME COLLATE TSDATE,
    "GenericID"       TEXT COLLATE NOCASE,
    "DateTimePrinted" DATETIME COLLATE TSDATE,
    "PrintedBy"       TEXT COLLATE NOCASE,
    "HostName"        TEXT COLLATE NOCASE
);
CREATE INDEX "STATION.tb6thDayABPrintLog_GenericID" ON "STATION.tb6thDayABPrintLog" ("GenericID");

-- Free-text requests to rehabilitation medicine, one row a request: the
-- admission, the nurse who sent it, the requesting doctor's code ('0' for a
-- doctor outside the code table) and his remarks, when, and its status ('P'
-- pending, 'C' cancelled by the station, 'X' processed by the department,
-- which also stamps who and when). The database numbers the requests.
CREATE TABLE "STATION.tbNursePTRequestLink" (
    "Requestnum"   INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "NurseID"      TEXT COLLATE NOCASE,
    "Remarks"      TEXT COLLATE NOCASE,
    "RequestDocID" TEXT COLLATE NOCASE,
    "RequestDate"  DATETIME COLLATE TSDATE,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'P',
    "ProcessBy"    TEXT COLLATE NOCASE,
    "ProcessDate"  DATETIME COLLATE TSDATE
);
CREATE INDEX "STATION.tbNursePTRequestLink_IDNum" ON "STATION.tbNursePTRequestLink" ("IDNum");
-- ---- The frequency of a medicine request as the pharmacy reads it: the
-- frequency code the nurse chose, or the dosage typed where the hospital asks
-- for one.
ALTER TABLE "STATION.tbNurseLogBook" ADD COLUMN "Frequency" TEXT COLLATE NOCASE;
ALTER TABLE "STATION.tbNurseCommunicationFile" ADD COLUMN "Frequency" TEXT COLLATE NOCASE;
