-- BUILD_FILE: the hospital's code tables (stations, rooms, doctors, revenue codes).
-- Text columns compare without regard to case, as on the hospital's server.

-- Nursing stations (wards). STATUS 'A' = active; any other value is closed.
CREATE TABLE "BUILD_FILE.tbCoStation" (
    "StationID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Station"   TEXT COLLATE NOCASE,
    "STATUS"    TEXT COLLATE NOCASE DEFAULT 'A',
    "Floor"     TEXT COLLATE NOCASE,
    "LocalNo"   TEXT COLLATE NOCASE
);

-- Room classes. The class letter names the rate column (RateA .. RateH) that prices
-- the exams and items of a patient in a room of that class.
CREATE TABLE "BUILD_FILE.tbCoRoomClass" (
    "RoomClassID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "RoomClass"   TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Room status codes, numbered 1, 2, 3 ... without gaps.
CREATE TABLE "BUILD_FILE.tbcoRoomStatus" (
    "StatusID"    INTEGER NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE
);

-- Rooms of the stations. Capacity is the number of beds.
CREATE TABLE "BUILD_FILE.tbCoRoom" (
    "RoomID"       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "StationID"    TEXT COLLATE NOCASE,
    "RoomClassID"  TEXT COLLATE NOCASE,
    "RoomRate"     REAL DEFAULT 0,
    "RoomInRate"   INTEGER DEFAULT 0,
    "Capacity"     INTEGER DEFAULT 1,
    "Accomodation" TEXT COLLATE NOCASE,
    "Amenities"    TEXT COLLATE NOCASE,
    "RoomStatusID" INTEGER DEFAULT 1,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'A'
);
CREATE INDEX "BUILD_FILE.tbCoRoom_StationID" ON "BUILD_FILE.tbCoRoom" ("StationID");

-- Doctors. S2Number is the licence for regulated drugs; PHICRole the doctor's own role
-- on the insurer's claims; Cellphone receives discharge-order notices.
CREATE TABLE "BUILD_FILE.tbCoDoctor" (
    "DoctorID"      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "LastName"      TEXT COLLATE NOCASE,
    "FirstName"     TEXT COLLATE NOCASE,
    "MiddleName"    TEXT COLLATE NOCASE,
    "Specialty"     TEXT COLLATE NOCASE,
    "LicenseNumber" TEXT COLLATE NOCASE,
    "S2Number"      TEXT COLLATE NOCASE,
    "PHICRole"      TEXT COLLATE NOCASE,
    "Cellphone"     TEXT COLLATE NOCASE,
    "Status"        TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Revenue codes: the two-letter departments that requests and charges are routed to.
-- LocationID is the inventory location that stocks the department's items;
-- StockCardRevenueID 'PH' marks codes posted to the pharmacy stock card;
-- StationID ties a station's own stock room to the station.
CREATE TABLE "BUILD_FILE.tbCoRevenueCode" (
    "RevenueID"          TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "ItemName"           TEXT COLLATE NOCASE,
    "LocationID"         TEXT COLLATE NOCASE,
    "StockCardRevenueID" TEXT COLLATE NOCASE,
    "StationID"          TEXT COLLATE NOCASE,
    "Status"             TEXT COLLATE NOCASE DEFAULT 'A'
);

-- How a patient came to be admitted (walk-in, emergency room, referral ...).
CREATE TABLE "BUILD_FILE.tbCoHowAdmitted" (
    "HowAdmittedID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description"   TEXT COLLATE NOCASE
);

-- Admission types.
CREATE TABLE "BUILD_FILE.tbCoAdmissionType" (
    "AdmissionTypeID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "AdmissionType"   TEXT COLLATE NOCASE,
    "Status"          TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Admission packages (fixed-price bundles chosen at admission).
CREATE TABLE "BUILD_FILE.tbCoAdmPackage" (
    "PackageID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Package"   TEXT COLLATE NOCASE,
    "Amount"    REAL DEFAULT 0,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Diets that a diet order can name.
CREATE TABLE "BUILD_FILE.tbCoDiet" (
    "DietID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Diet"   TEXT COLLATE NOCASE,
    "Status" TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Isolation precautions of the hospital's own code table. Color holds a colour
-- value as text (decimal, or hexadecimal after &H, blue-green-red byte order).
CREATE TABLE "BUILD_FILE.tbCoPrecautions" (
    "PrecautionID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Precaution"   TEXT COLLATE NOCASE,
    "Color"        TEXT COLLATE NOCASE,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Companies that carry patients' accounts (employers, insurers, HMOs).
CREATE TABLE "BUILD_FILE.tbCoCompany" (
    "AccountNum" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Company"    TEXT COLLATE NOCASE,
    "IsHMO"      INTEGER DEFAULT 0,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Other hospitals (receiving hospitals of transfers).
CREATE TABLE "BUILD_FILE.tbCoHospital" (
    "HospitalID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "HospitalName" TEXT COLLATE NOCASE,
    "Address"      TEXT COLLATE NOCASE
);

-- Examination catalogues of the laboratory, x-ray and ultrasound departments.
-- An exam that is a procedure (IsProcedure 1) with an open quantity (OpenQuantity 1)
-- may be requested up to MaxQty at a time; every other exam once. Stat 'Y' presets a
-- laboratory request to STAT, 'N' to routine; anything else leaves it to the nurse.
CREATE TABLE "BUILD_FILE.tbCoLabExam" (
    "LabExamID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description"  TEXT COLLATE NOCASE,
    "LabSectionID" TEXT COLLATE NOCASE,
    "Stat"         TEXT COLLATE NOCASE,
    "IsProcedure"  INTEGER DEFAULT 0,
    "OpenQuantity" INTEGER DEFAULT 0,
    "MaxQty"       REAL,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoXrayExam" (
    "XrayExamID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description"  TEXT COLLATE NOCASE,
    "IsProcedure"  INTEGER DEFAULT 0,
    "OpenQuantity" INTEGER DEFAULT 0,
    "MaxQty"       REAL,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoUltraExam" (
    "UltraExamID"  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description"  TEXT COLLATE NOCASE,
    "IsProcedure"  INTEGER DEFAULT 0,
    "OpenQuantity" INTEGER DEFAULT 0,
    "MaxQty"       REAL,
    "Status"       TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Specimens, and the specimens each laboratory exam may be taken from.
CREATE TABLE "BUILD_FILE.tbCoSpecimen" (
    "SpecimenID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Specimen"   TEXT COLLATE NOCASE,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoLabExamSpecimen" (
    "LabExamID"  TEXT COLLATE NOCASE NOT NULL,
    "SpecimenID" TEXT COLLATE NOCASE NOT NULL,
    PRIMARY KEY ("LabExamID", "SpecimenID")
);

-- Laboratory profiles: a profile is an orderable laboratory exam (of tbCoLabExam)
-- that stands for its member exams, listed here in the laboratory's order.
CREATE TABLE "BUILD_FILE.tbCoLabProfile" (
    "ProfileID" TEXT COLLATE NOCASE NOT NULL,
    "LabExamID" TEXT COLLATE NOCASE NOT NULL,
    "SortOrder" INTEGER DEFAULT 0,
    PRIMARY KEY ("ProfileID", "LabExamID")
);

-- Rates of exams and items by room class: RoomClassID names the rate class;
-- HMORate is what an HMO patient is charged (empty when the HMO price list
-- has none).
CREATE TABLE "BUILD_FILE.tbCoRateByClass" (
    "RevenueID"   TEXT COLLATE NOCASE NOT NULL,
    "ItemID"      TEXT COLLATE NOCASE NOT NULL,
    "RoomClassID" TEXT COLLATE NOCASE NOT NULL,
    "Rate"        REAL,
    "HMORate"     REAL,
    PRIMARY KEY ("RevenueID", "ItemID", "RoomClassID")
);

-- Doctors' fees by rate class, and the doctors' own bill rates (Status 1 = in force).
CREATE TABLE "BUILD_FILE.tbCoDoctorRate" (
    "DoctorID"    TEXT COLLATE NOCASE NOT NULL,
    "RoomClassID" TEXT COLLATE NOCASE NOT NULL,
    "Amount"      REAL,
    PRIMARY KEY ("DoctorID", "RoomClassID")
);

CREATE TABLE "BUILD_FILE.tbCoDoctorBill" (
    "DoctorID" TEXT COLLATE NOCASE NOT NULL,
    "Amount"   REAL DEFAULT 0,
    "Status"   INTEGER DEFAULT 1
);

-- Accounts-receivable codes of charges: by revenue code, the department posting
-- and the kind of transaction ('1' posted, '2' revoked or cancelled, '3' late charge).
CREATE TABLE "BUILD_FILE.tbCoARCode" (
    "RevenueID"    TEXT COLLATE NOCASE NOT NULL,
    "DepartmentID" TEXT COLLATE NOCASE NOT NULL,
    "TransType"    TEXT COLLATE NOCASE NOT NULL,
    "ARCode"       TEXT COLLATE NOCASE,
    PRIMARY KEY ("RevenueID", "DepartmentID", "TransType")
);

-- Patient problems the insurer knows; AllowSeparateClaim '1' marks a problem whose
-- charges may be claimed separately.
CREATE TABLE "BUILD_FILE.tbPatientProblem" (
    "PPCODE"             TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "DESCRIPTION"        TEXT COLLATE NOCASE,
    "AllowSeparateClaim" TEXT COLLATE NOCASE DEFAULT '0'
);
-- The order in which the problems are offered to the nurse.
ALTER TABLE "BUILD_FILE.tbPatientProblem" ADD COLUMN "ID" INTEGER;

-- Vessels (ships) that seafarer patients come from.
CREATE TABLE "BUILD_FILE.tbCoVessel" (
    "VesselCode" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "VesselName" TEXT COLLATE NOCASE
);

-- Remarks a diet order may carry ("LOW SALT", "NO PORK", ...).
CREATE TABLE "BUILD_FILE.tbCoDietRemarks" (
    "Code"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Remarks" TEXT COLLATE NOCASE,
    "Status"  TEXT COLLATE NOCASE DEFAULT 'A'
);

-- Examination catalogues of the other departments that take requests: CT scan,
-- heart station, nuclear medicine, physical therapy (rehabilitation), pulmonary,
-- audiometry and neurology. Status 'A' = an exam that can be requested.
CREATE TABLE "BUILD_FILE.tbCoCTExam" (
    "CTExamID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoHSExam" (
    "HSExamID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoNucExam" (
    "NucExamID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoPTExam" (
    "PTExamID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoRTSExam" (
    "RTSExamID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoAudioExam" (
    "AudioExamID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "BUILD_FILE.tbCoNeuroExam" (
    "NeuroExamID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT 'A'
);

-- A diet's own remarks, which a new diet order starts from.
ALTER TABLE "BUILD_FILE.tbCoDiet" ADD COLUMN "Remarks" TEXT COLLATE NOCASE;

-- The hospital's ICD-10 diagnosis codes, searched by the ICD code component.
CREATE TABLE "BUILD_FILE.tbICDDiagMain" (
    "Code"        TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description" TEXT COLLATE NOCASE
);

-- Adding exams from the common lists and the department entry buttons.
-- The exams a patient whose account is on cash basis may still be requested
-- at the hospitals that restrict per exam: Unrestricted '1'; '0' or empty
-- keeps the exam for accounts billing allows.
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;

-- ---- The operation-schedule request.
-- Items of other revenue by section (SectionID 'OR': the operating room's
-- procedures), searched by the code-search component.
CREATE TABLE "BUILD_FILE.tbCoOtherRevenue" (
    "OtherRevenueID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "OtherRevenue"   TEXT COLLATE NOCASE,
    "SectionID"      TEXT COLLATE NOCASE,
    "Status"         TEXT COLLATE NOCASE DEFAULT 'A'
);

-- ---- The side menu's commands.
-- The clinical departments (operating room, emergency room ...) whose charges
-- the station assesses for cash payment through the clinical assessment.
CREATE TABLE "BUILD_FILE.tbCoClinicalDepartment" (
    "RevenueID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'A'
);

-- ---- The station's stock locations and station reports.
-- Whether a revenue code is in use (RecordStatus 'A') and whether the nurses
-- of its station (StationID) post under it (NurseActive 'Y').
ALTER TABLE "BUILD_FILE.tbCoRevenueCode" ADD COLUMN "RecordStatus" TEXT COLLATE NOCASE DEFAULT 'A';
ALTER TABLE "BUILD_FILE.tbCoRevenueCode" ADD COLUMN "NurseActive" TEXT COLLATE NOCASE DEFAULT 'N';

-- ---- Posting charges.
-- The prices of a service or heart-station exam by the patient's rate letter
-- (room classes A to G, H for HMO patients, I for the hospital's special rate),
-- and whether the price is fixed (FixRate 'Y'; 'N' lets the nurse type it).
-- The department whose charges an item is (a heart-station item charged from
-- the ward is registered with the heart station).
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "OtherSectionID" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';

-- Dosages a medicine is given at; Frequency is the number of doses a day,
-- which a medicine charged with its dosage takes as its quantity.
CREATE TABLE "BUILD_FILE.tbCoDosage" (
    "DosageID"  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Dosage"    TEXT COLLATE NOCASE,
    "Frequency" REAL DEFAULT 1,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'A'
);
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "FormType" TEXT COLLATE NOCASE;

-- The hospital's services (the doctors' specializations and their clinics),
-- which a return appointment names.
CREATE TABLE "BUILD_FILE.tbCoService" (
    "ServiceID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Service"   TEXT COLLATE NOCASE,
    "Status"    TEXT COLLATE NOCASE DEFAULT 'A'
);

-- The laboratory's own names of the specimen tables, read by the specimen
-- choice of a package's laboratory items.
CREATE VIEW "BUILD_FILE.tbcoLabSpecimenExam" AS
    SELECT "LabExamID", "SpecimenID" FROM "BUILD_FILE.tbCoLabExamSpecimen";
CREATE VIEW "BUILD_FILE.tbcoLabSpecimen" AS
    SELECT "SpecimenID", "Specimen", "Status" FROM "BUILD_FILE.tbCoSpecimen";

-- Typing exams by code or name into the department entry form: each
-- catalogue's prices by rate letter (room classes A to G, H for HMO patients,
-- I the hospital's special rate), and, for the catalogues that had none, the
-- cash-basis restriction (Unrestricted '0' or empty keeps the exam for
-- accounts billing allows).
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoLabExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoXrayExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoUltraExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoNucExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateA" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateB" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateC" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateD" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateE" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateF" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateG" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateH" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "RateI" REAL;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "FixRate" TEXT COLLATE NOCASE DEFAULT 'Y';
ALTER TABLE "BUILD_FILE.tbCoCTExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoHSExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoPTExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
ALTER TABLE "BUILD_FILE.tbCoRTSExam" ADD COLUMN "Unrestricted" TEXT COLLATE NOCASE;
-- ---- Posting charges: what each of a doctor's bill rates is for.
ALTER TABLE "BUILD_FILE.tbCoDoctorBill" ADD COLUMN "Description" TEXT COLLATE NOCASE;
-- The code of each of a doctor's fees.
ALTER TABLE "BUILD_FILE.tbCoDoctorBill" ADD COLUMN "FeeID" TEXT COLLATE NOCASE;
-- ---- Admission packages picked into the charge entry: the items of each
-- package with the quantity and the package's amount for the line, in the
-- package's own order. LocationID is the stock room a medicine or supply is
-- drawn from (empty for laboratory exams and services); ItemState is what the
-- picker starts an item with ('1' chosen).
CREATE TABLE "BUILD_FILE.tbCoAdmPackageItems" (
    "PackageID" TEXT COLLATE NOCASE NOT NULL,
    "SortOrder" INTEGER NOT NULL,
    "ItemID"    TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE NOT NULL,
    "Quantity"  REAL DEFAULT 1,
    "Amount"    REAL DEFAULT 0,
    "LocationID" TEXT COLLATE NOCASE,
    "ItemState" TEXT COLLATE NOCASE DEFAULT '1',
    PRIMARY KEY ("PackageID", "SortOrder")
);

-- ---- The case-rate discharge order.
-- The insurer's RVS code of an operating-room procedure (SectionID 'OR'), by which
-- the procedures posted to a patient are claimed.
ALTER TABLE "BUILD_FILE.tbCoOtherRevenue" ADD COLUMN "RVSCode" TEXT COLLATE NOCASE;
