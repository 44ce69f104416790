-- PATIENT_DATA: hospital information, patients, admissions and their histories.
-- Text columns compare without regard to case, as on the hospital's server; date
-- columns (TSDATE) compare as dates whatever form of date text they meet.

-- Hospital-wide information and switches, read from the first row.
CREATE TABLE "PATIENT_DATA.tbHospitalInfo" (
    "Company"                                     TEXT COLLATE NOCASE,
    "Address1"                                    TEXT COLLATE NOCASE,
    "Address2"                                    TEXT COLLATE NOCASE,
    "Bygeneric"                                   INTEGER DEFAULT 0,
    "MTSServerName"                               TEXT COLLATE NOCASE,
    "IsNursePrint"                                INTEGER DEFAULT 0,
    "PhoneNum"                                    TEXT COLLATE NOCASE,
    "Clientname"                                  TEXT COLLATE NOCASE,
    "IsLBDirectCharging"                          INTEGER DEFAULT 0,
    "IsXRDirectCharging"                          INTEGER DEFAULT 0,
    "IsUSDirectCharging"                          INTEGER DEFAULT 0,
    "IsCTDirectCharging"                          INTEGER DEFAULT 0,
    "IsHSDirectCharging"                          INTEGER DEFAULT 0,
    "IsShowAmount"                                INTEGER DEFAULT 0,
    "IsPrintChargeSlip"                           INTEGER DEFAULT 0,
    "IsCutoffClearance"                           INTEGER DEFAULT 0,
    "CutoffClearanceTime"                         DATETIME COLLATE TSDATE,
    "IsValidateRoomTransfer"                      INTEGER DEFAULT 0,
    "IsShowBillClaimSlip"                         INTEGER DEFAULT 0,
    "IsAllowRoomTransferWithPendingRequest"       INTEGER DEFAULT 0,
    "IsAllowBillingCheckListEntry"                INTEGER DEFAULT 0,
    "IsRateforClinicalAssessmentByAccomodation"   INTEGER DEFAULT 0,
    "RateForClinicalAssessment"                   TEXT COLLATE NOCASE,
    "IsAutoSavingOfDischargeOrderDateTime"        INTEGER DEFAULT 0,
    "IsAllowPostReturnMedicinesInNurseStations"   INTEGER DEFAULT 0,
    "ISAllowNursePostChargesIfCashBasis"          INTEGER DEFAULT 0,
    "IsAllowSupervisorCodeForCancellationOfCharges" INTEGER DEFAULT 0,
    "IsAllowClinicalAssessmentWithoutValidation"  INTEGER DEFAULT 0,
    "IsAllowEntryOfReasonForCancellation"         INTEGER DEFAULT 0,
    "IsAllowByPassClinicalDepartmentCashBasis"    INTEGER DEFAULT 0,
    "PSIOxygenComputationType"                    INTEGER DEFAULT 0,
    "isstat"                                      INTEGER DEFAULT 0,
    "CashStatRate"                                REAL DEFAULT 0,
    "AllowZeroOnHand"                             INTEGER DEFAULT 0,
    "isShowLevelOfCare"                           INTEGER DEFAULT 0,
    "isshowSOP"                                   INTEGER DEFAULT 0,
    "IsListCost"                                  INTEGER DEFAULT 0,
    "IsCompanyPrice"                              INTEGER DEFAULT 0,
    "IsAllowNurseToDischarge"                     INTEGER DEFAULT 0,
    "IsAllowEditAmount"                           INTEGER DEFAULT 0,
    "isAllowLowerUnitPrice"                       INTEGER DEFAULT 0,
    "AllowViewLabVerifiedResult"                  INTEGER DEFAULT 0,
    "AllowToViewDischargePatients"                INTEGER DEFAULT 0,
    "isAllowSoundAlarmNurse"                      INTEGER DEFAULT 0,
    "PHQtyBaseFrequency"                          INTEGER DEFAULT 0,
    "isClearFinalDiag"                            INTEGER DEFAULT 0,
    "blnRequireRadioReason"                       INTEGER DEFAULT 0,
    "AutoBillingDate"                             INTEGER DEFAULT 0,
    "RequireNurseMedicalFee"                      INTEGER DEFAULT 0,
    "TakeHomeMeds"                                INTEGER DEFAULT 0,
    "IsAllowOPDShowLabSpecimen"                   INTEGER DEFAULT 0,
    "HighAlert"                                   INTEGER DEFAULT 0,
    "MultipleDxNurseCaseRate"                     INTEGER DEFAULT 0,
    "UseICDNurseDischarge"                        INTEGER DEFAULT 0,
    "RequireCaseRateTag"                          INTEGER DEFAULT 0,
    "EnableSaveButtonDischargeOrder"              INTEGER DEFAULT 0
);

-- Patient master: one row per person, keyed by the hospital number.
CREATE TABLE "PATIENT_DATA.tbMaster" (
    "HospNum"     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "LastName"    TEXT COLLATE NOCASE,
    "FirstName"   TEXT COLLATE NOCASE,
    "MiddleName"  TEXT COLLATE NOCASE,
    "Sex"         TEXT COLLATE NOCASE,
    "BirthDate"   DATETIME COLLATE TSDATE,
    "CivilStatus" TEXT COLLATE NOCASE,
    "BloodType"   TEXT COLLATE NOCASE,
    "Address"     TEXT COLLATE NOCASE,
    "City"        TEXT COLLATE NOCASE,
    "Province"    TEXT COLLATE NOCASE,
    "ZipCode"     TEXT COLLATE NOCASE,
    "TelNo"       TEXT COLLATE NOCASE,
    "Nationality" TEXT COLLATE NOCASE,
    "Religion"    TEXT COLLATE NOCASE,
    "Occupation"  TEXT COLLATE NOCASE,
    "FileNum"     TEXT COLLATE NOCASE
);
CREATE INDEX "PATIENT_DATA.tbMaster_LastName" ON "PATIENT_DATA.tbMaster" ("LastName");

-- Insurer membership of a patient (Philhealth '1' = member, '0' = not).
CREATE TABLE "PATIENT_DATA.tbMaster2" (
    "HospNum"      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Philhealth"   TEXT COLLATE NOCASE DEFAULT '0',
    "MemberNumber" TEXT COLLATE NOCASE
);

-- Allergy codes and free text of a patient.
CREATE TABLE "PATIENT_DATA.tbMasterAllergies" (
    "HospNum"     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "AllergyID1"  TEXT COLLATE NOCASE,
    "AllergyID2"  TEXT COLLATE NOCASE,
    "AllergyID3"  TEXT COLLATE NOCASE,
    "AllergyID4"  TEXT COLLATE NOCASE,
    "AllergyID5"  TEXT COLLATE NOCASE,
    "AllergyID6"  TEXT COLLATE NOCASE,
    "AllergyID7"  TEXT COLLATE NOCASE,
    "AllergyID8"  TEXT COLLATE NOCASE,
    "AllergyID9"  TEXT COLLATE NOCASE,
    "AllergyID10" TEXT COLLATE NOCASE,
    "AllergyID11" TEXT COLLATE NOCASE,
    "AllergyID12" TEXT COLLATE NOCASE,
    "Others"      TEXT COLLATE NOCASE
);

-- In-patient admissions, keyed by the admission number. DcrDate is empty while the
-- patient is admitted; BillingDate is set once billing has closed the account.
-- AccountNum equal to HospNum means the patient's own (personal) account.
-- OPDIDNUM links the admission to the emergency-room visit it came from.
CREATE TABLE "PATIENT_DATA.tbPatient" (
    "IDNum"            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospNum"          TEXT COLLATE NOCASE NOT NULL,
    "AdmDate"          DATETIME COLLATE TSDATE,
    "DcrDate"          DATETIME COLLATE TSDATE,
    "RoomID"           TEXT COLLATE NOCASE,
    "HowAdmittedID"    TEXT COLLATE NOCASE,
    "BillingDate"      DATETIME COLLATE TSDATE,
    "AccountNum"       TEXT COLLATE NOCASE,
    "AccountNumII"     TEXT COLLATE NOCASE,
    "OPDIDNUM"         TEXT COLLATE NOCASE,
    "PrecautionID"     TEXT COLLATE NOCASE,
    "AdmittingDr"      TEXT COLLATE NOCASE,
    "ReferringDr"      TEXT COLLATE NOCASE,
    "ReferringDr2"     TEXT COLLATE NOCASE,
    "ReferringDr3"     TEXT COLLATE NOCASE,
    "ReferringDr4"     TEXT COLLATE NOCASE,
    "ReferringDr5"     TEXT COLLATE NOCASE,
    "AttendingDr1"     TEXT COLLATE NOCASE,
    "AttendingDr2"     TEXT COLLATE NOCASE,
    "AttendingDr3"     TEXT COLLATE NOCASE,
    "AttendingDr4"     TEXT COLLATE NOCASE,
    "AttendingDr5"     TEXT COLLATE NOCASE,
    "AttendingDr6"     TEXT COLLATE NOCASE,
    "AttendingDr7"     TEXT COLLATE NOCASE,
    "AttendingDr8"     TEXT COLLATE NOCASE,
    "AttendingDr9"     TEXT COLLATE NOCASE,
    "AttendingDr10"    TEXT COLLATE NOCASE,
    "AttendingDr11"    TEXT COLLATE NOCASE,
    "AttendingDr12"    TEXT COLLATE NOCASE,
    "AttendingDr13"    TEXT COLLATE NOCASE,
    "AttendingDr14"    TEXT COLLATE NOCASE,
    "AttendingDr15"    TEXT COLLATE NOCASE,
    "AttendingDr16"    TEXT COLLATE NOCASE,
    "AttendingDr17"    TEXT COLLATE NOCASE,
    "ResultID"         TEXT COLLATE NOCASE,
    "DispositionID"    TEXT COLLATE NOCASE,
    "ReasonReferredTo" TEXT COLLATE NOCASE,
    "ReferredTo"       TEXT COLLATE NOCASE,
    "HospID"           TEXT COLLATE NOCASE,
    "LateCharges"      INTEGER DEFAULT 0
);
CREATE INDEX "PATIENT_DATA.tbPatient_HospNum" ON "PATIENT_DATA.tbPatient" ("HospNum");
-- A station's admitted patients (the patient list): its rooms' admissions not
-- yet discharged, without reading the rooms' years of discharged ones.
CREATE INDEX "PATIENT_DATA.tbPatient_RoomID" ON "PATIENT_DATA.tbPatient" ("RoomID", "DcrDate");

-- Billing and ward details of an admission. The Okey.. flags are billing's approval
-- of a department's charges on account (0 = the department is on cash basis);
-- CashBasisRemarks is billing's note to the station about a cash-basis account.
-- PatientClass 'P' pay patient, 'S' service patient.
CREATE TABLE "PATIENT_DATA.tbPatient2" (
    "IDNum"            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospNum"          TEXT COLLATE NOCASE,
    "AdmissionTypeID"  TEXT COLLATE NOCASE,
    "PatientClass"     TEXT COLLATE NOCASE,
    "PackageID"        TEXT COLLATE NOCASE,
    "VIP"              INTEGER DEFAULT 0,
    "TransplantID"     TEXT COLLATE NOCASE,
    "DialysisID"       TEXT COLLATE NOCASE,
    "CreditLine"       REAL DEFAULT 0,
    "PatientsMed"      INTEGER DEFAULT 0,
    "DietID"           TEXT COLLATE NOCASE,
    "DietRemarks"      TEXT COLLATE NOCASE,
    "isDietCounseling" TEXT COLLATE NOCASE,
    "LevelOfCare"      TEXT COLLATE NOCASE,
    "OkeyNS"           INTEGER,
    "OkeyLab"          INTEGER,
    "OkeyXray"         INTEGER,
    "OkeyUltra"        INTEGER,
    "OkeyCT"           INTEGER,
    "OkeyMRI"          INTEGER,
    "OkeyMammo"        INTEGER,
    "OkeyHS"           INTEGER,
    "OkeyNU"           INTEGER,
    "OkeyPT"           INTEGER,
    "OkeyRTS"          INTEGER,
    "OkeyAU"           INTEGER,
    "OkeyPH"           INTEGER,
    "OkeyCS"           INTEGER,
    "CashBasisRemarks" TEXT COLLATE NOCASE
);

-- Clinical history of an admission: diagnoses, measurements, free-text precautions.
CREATE TABLE "PATIENT_DATA.tbPatientHistory" (
    "IDNum"               TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospNum"             TEXT COLLATE NOCASE,
    "ADMDiagnosis"        TEXT COLLATE NOCASE,
    "FinalDiagnosis"      TEXT COLLATE NOCASE,
    "ChiefComplaint"      TEXT COLLATE NOCASE,
    "AdmittingImpression" TEXT COLLATE NOCASE,
    "BriefHistory"        TEXT COLLATE NOCASE,
    "PhysicalExamination" TEXT COLLATE NOCASE,
    "Procedures"          TEXT COLLATE NOCASE,
    "Height"              REAL,
    "Weight"              REAL,
    "Precautions"         TEXT COLLATE NOCASE,
    "HAMAReason"          TEXT COLLATE NOCASE,
    "HBPSMedicalFees"     TEXT COLLATE NOCASE,
    "HBPSOperationDate"   DATETIME COLLATE TSDATE
);

-- Out-patient and emergency-room visits. Their numbers end in "B".
-- ERNUM is set for a visit through the emergency room.
CREATE TABLE "PATIENT_DATA.tbOutPatient" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospNum"      TEXT COLLATE NOCASE NOT NULL,
    "AdmDate"      DATETIME COLLATE TSDATE,
    "DcrDate"      DATETIME COLLATE TSDATE,
    "ERNUM"        TEXT COLLATE NOCASE,
    "OPDClass"     TEXT COLLATE NOCASE,
    "AccountNum"   TEXT COLLATE NOCASE,
    "AttendingDr1" TEXT COLLATE NOCASE,
    "PrecautionID" TEXT COLLATE NOCASE,
    "BillingDate"  DATETIME COLLATE TSDATE,
    -- The visit's second and third doctors, where the emergency room named them.
    "AttendingDr2" TEXT COLLATE NOCASE,
    "AttendingDr3" TEXT COLLATE NOCASE
);
CREATE INDEX "PATIENT_DATA.tbOutPatient_HospNum" ON "PATIENT_DATA.tbOutPatient" ("HospNum");

CREATE TABLE "PATIENT_DATA.tbOutPatientHistory" (
    "IDNum"          TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospNum"        TEXT COLLATE NOCASE,
    "ADMDiagnosis"   TEXT COLLATE NOCASE,
    "FinalDiagnosis" TEXT COLLATE NOCASE,
    "ChiefComplaint" TEXT COLLATE NOCASE,
    "Precautions"    TEXT COLLATE NOCASE
);

-- Discharge results and dispositions (Status 1 = offered).
CREATE TABLE "PATIENT_DATA.tbAdmResult" (
    "ResultID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Result"   TEXT COLLATE NOCASE,
    "Status"   INTEGER DEFAULT 1
);

CREATE TABLE "PATIENT_DATA.tbAdmDisposition" (
    "DispositionID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Disposition"   TEXT COLLATE NOCASE,
    "Status"        INTEGER DEFAULT 1
);

-- Room transfers recorded by the admitting office; RecordStatus stays empty until
-- the receiving station confirms or revokes the transfer.
CREATE TABLE "PATIENT_DATA.tbRoom_Transfer_Communication" (
    "TransNum"          INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNum"             TEXT COLLATE NOCASE NOT NULL,
    "HospNum"           TEXT COLLATE NOCASE,
    "OriginalRoomID"    TEXT COLLATE NOCASE,
    "DestinationRoomID" TEXT COLLATE NOCASE,
    "TransDate"         DATETIME COLLATE TSDATE,
    "RecordStatus"      TEXT COLLATE NOCASE,
    "UserID"            TEXT COLLATE NOCASE,
    "ConfirmedBy"       TEXT COLLATE NOCASE,
    "ConfirmedDate"     DATETIME COLLATE TSDATE
);
CREATE INDEX "PATIENT_DATA.tbRoom_Transfer_Communication_IDNum"
    ON "PATIENT_DATA.tbRoom_Transfer_Communication" ("IDNum");
-- The transfers still waiting to be settled, which the stations poll for:
-- a handful among years of settled ones.
CREATE INDEX "PATIENT_DATA.tbRoom_Transfer_Communication_Pending"
    ON "PATIENT_DATA.tbRoom_Transfer_Communication" ("TransDate") WHERE coalesce("RecordStatus", '') = '';

-- The hospital number a patient had before the records were renumbered.
ALTER TABLE "PATIENT_DATA.tbMaster" ADD COLUMN "OldHospNum" TEXT COLLATE NOCASE;
-- Special patients (1 or 9: staff and their dependants) are priced by rate class F.
ALTER TABLE "PATIENT_DATA.tbPatient2" ADD COLUMN "IsSpecial" INTEGER DEFAULT 0;
ALTER TABLE "PATIENT_DATA.tbOutPatient" ADD COLUMN "IsSpecial" INTEGER DEFAULT 0;
-- Billing opens a discharged visit's account for late charges (1) as it does an
-- admission's, until the account is invoiced.
ALTER TABLE "PATIENT_DATA.tbOutPatient" ADD COLUMN "LateCharges" INTEGER DEFAULT 0;

-- Emergency-room admitting notices: the out-patient (emergency-room) visit behind an
-- admission. RecordStatus 'S' once the notice was sent to the admitting office.
CREATE TABLE "PATIENT_DATA.tbER_Admitting_Communication" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "OPDIDNum"     TEXT COLLATE NOCASE,
    "HospNum"      TEXT COLLATE NOCASE,
    "TransDate"    DATETIME COLLATE TSDATE,
    "RecordStatus" TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE
);
CREATE INDEX "PATIENT_DATA.tbER_Admitting_Communication_IDNum" ON "PATIENT_DATA.tbER_Admitting_Communication" ("IDNum");

-- The insurer membership the billing section recorded for the stay (empty for a
-- patient who is no member).
ALTER TABLE "PATIENT_DATA.tbPatient2" ADD COLUMN "PHICMembership" TEXT COLLATE NOCASE;

-- ---- Requests to the other departments.
-- Billing's cash-basis decisions for the departments that have no flag of their
-- own on tbPatient2: CashBasis 1 while the department's charges must be paid in
-- cash. No row means charges on account.
CREATE TABLE "PATIENT_DATA.tbPatientCashBasis" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE NOT NULL,
    "CashBasis" INTEGER DEFAULT 0,
    "Remarks"   TEXT COLLATE NOCASE,
    PRIMARY KEY ("IDNum", "RevenueID")
);
-- The stand-in of billing's cash-basis test finds a stay by its number read
-- as a number (leading zeros and the out-patient "B" gone), once for each
-- stay the late-charge search lists.
CREATE INDEX "PATIENT_DATA.tbPatientCashBasis_Stay"
    ON "PATIENT_DATA.tbPatientCashBasis" (CAST(rtrim("IDNum", 'Bb') AS INTEGER));

-- ---- The station reports menu: rows that the admitting office's report
-- procedures stage for their reports.
-- The census of a date (sp_Adm_CensusByStation): the patients of a station on
-- that date, CensusStatus 'ADMITTED' or 'DISCHARGED' (that day).
CREATE TABLE "PATIENT_DATA.tbAdmCensusByStation" (
    "CensusDate"      DATETIME COLLATE TSDATE,
    "StationID"       TEXT COLLATE NOCASE,
    "RoomID"          TEXT COLLATE NOCASE,
    "IDNum"           TEXT COLLATE NOCASE,
    "PatientName"     TEXT COLLATE NOCASE,
    "AdmDate"         DATETIME COLLATE TSDATE,
    "AttendingDoctor" TEXT COLLATE NOCASE,
    "CensusStatus"    TEXT COLLATE NOCASE
);
-- The rooms an admission went through (sp_adm_SummaryOfRoomTransfer), in order.
CREATE TABLE "PATIENT_DATA.tbAdmRoomTransferSummary" (
    "IDNum"          TEXT COLLATE NOCASE NOT NULL,
    "Sequence"       INTEGER,
    "RoomID"         TEXT COLLATE NOCASE,
    "StationID"      TEXT COLLATE NOCASE,
    "DateIn"         DATETIME COLLATE TSDATE,
    "DateOut"        DATETIME COLLATE TSDATE,
    "TransferStatus" TEXT COLLATE NOCASE
);

-- ---- The patient's doctors: the further attending (or referring) doctors
-- 18 to 25 of an admission.
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr18" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr19" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr20" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr21" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr22" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr23" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr24" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "AttendingDr25" TEXT COLLATE NOCASE;

-- ---- The discharge and the room transfer.
-- The nurse who discharged the patient.
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "DischargedBy" TEXT COLLATE NOCASE;
-- A notification of room transfer names the station that sends it and the new room's
-- rate (rooming-in rate where the patient is roomed in).
ALTER TABLE "PATIENT_DATA.tbRoom_Transfer_Communication" ADD COLUMN "StationID" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbRoom_Transfer_Communication" ADD COLUMN "DestinationStationID" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbRoom_Transfer_Communication" ADD COLUMN "RoomRate" REAL;
-- The rate an admission pays for its room, set by a room transfer (the room's own rate
-- when null); RoomingIn 1 while the patient is roomed in.
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "RoomRate" REAL;
ALTER TABLE "PATIENT_DATA.tbPatient" ADD COLUMN "RoomingIn" INTEGER DEFAULT 0;

-- ---- The clinical summary's personal information: where the patient was
-- born, the spouse's and the parents' names.
ALTER TABLE "PATIENT_DATA.tbMaster" ADD COLUMN "BirthPlace" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbMaster" ADD COLUMN "SpouseName" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbMaster" ADD COLUMN "FatherName" TEXT COLLATE NOCASE;
ALTER TABLE "PATIENT_DATA.tbMaster" ADD COLUMN "MotherName" TEXT COLLATE NOCASE;

-- ---- The coded final diagnoses of an admission, as the case-rate discharge order
-- stores them: one ICD code a row, ORDERNUMBER 1, 2, 3 ... in the order's order,
-- PRIMARYDIAGNOSIS 'Y' for the first.
CREATE TABLE "PATIENT_DATA.TBPATIENTDIAGNOSIS" (
    "IDNUM"            TEXT COLLATE NOCASE NOT NULL,
    "DIAGNOSISID"      TEXT COLLATE NOCASE,
    "ORDERNUMBER"      INTEGER,
    "PRIMARYDIAGNOSIS" TEXT COLLATE NOCASE
);
CREATE INDEX "PATIENT_DATA.TBPATIENTDIAGNOSIS_IDNUM" ON "PATIENT_DATA.TBPATIENTDIAGNOSIS" ("IDNUM");

-- ---- The admitting office's record of an admission's room transfers, one row
-- per move: when, from which room to which, at what rate and by whom. The
-- latest TransferDate bounds the time of the next move.
CREATE TABLE "PATIENT_DATA.tbAdmRoomTransfer" (
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "TransferDate" DATETIME COLLATE TSDATE,
    "OldRoomID"    TEXT COLLATE NOCASE,
    "RoomID"       TEXT COLLATE NOCASE,
    "RoomRate"     REAL,
    "RoomingIn"    INTEGER DEFAULT 0,
    "UserID"       TEXT COLLATE NOCASE
);
CREATE INDEX "PATIENT_DATA.tbAdmRoomTransfer_IDNum" ON "PATIENT_DATA.tbAdmRoomTransfer" ("IDNum", "TransferDate");
