-- MEDICARE: the national health insurer's tables of procedures and case rates.
-- Text columns compare without regard to case, as on the hospital's server.

-- Procedures by their relative value scale code (RVS code). PACKAGEID names the
-- procedure's case-rate package; Status '1' marks a procedure in force.
CREATE TABLE "MEDICARE.tbMed_Procedures" (
    "RVSCODE"     TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "DESCRIPTION" TEXT COLLATE NOCASE,
    "PACKAGEID"   TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT '1'
);

-- The relative value scale: the unit value of each code (NODE_KEY is the RVS code).
CREATE TABLE "MEDICARE.tbMedRVS" (
    "NODE_KEY" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "UNIT"     REAL
);

-- Case-rate packages: the amount the insurer pays, of which PF is the professional
-- fee (the rest is the hospital's fee).
CREATE TABLE "MEDICARE.tbMedPackage" (
    "PackageID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Package"   TEXT COLLATE NOCASE,
    "Amount"    REAL DEFAULT 0,
    "PF"        REAL DEFAULT 0
);

-- ---- The case-rate discharge order.
-- The RVS table's own description of a code (the insurer's procedure row, where
-- one is in force, is preferred to it).
ALTER TABLE "MEDICARE.tbMedRVS" ADD COLUMN "DESCRIPTION" TEXT COLLATE NOCASE;
-- How a package splits: HCIPercentage and PFPercentage are the hospital's and the
-- doctors' shares of the whole amount when it is claimed as a second case rate
-- and CaseRatePercentage is 50 (any other percentage keeps Amount - PF and PF);
-- isAllowSecondCR 1 = the package may be claimed as a second case rate.
ALTER TABLE "MEDICARE.tbMedPackage" ADD COLUMN "HCIPercentage" REAL;
ALTER TABLE "MEDICARE.tbMedPackage" ADD COLUMN "PFPercentage" REAL;
ALTER TABLE "MEDICARE.tbMedPackage" ADD COLUMN "CaseRatePercentage" REAL;
ALTER TABLE "MEDICARE.tbMedPackage" ADD COLUMN "isAllowSecondCR" INTEGER DEFAULT 0;

-- ICD-10 codes the insurer pays by case rate: the code's package and the
-- insurer's description of it. Status '1' marks a row in force; a code may keep
-- older rows that are not.
CREATE TABLE "MEDICARE.tbMed_MedicalCaseRates" (
    "ICDCode"     TEXT COLLATE NOCASE NOT NULL,
    "PackageId"   TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Status"      TEXT COLLATE NOCASE DEFAULT '1'
);
CREATE INDEX "MEDICARE.tbMed_MedicalCaseRates_ICDCode" ON "MEDICARE.tbMed_MedicalCaseRates" ("ICDCode");

-- The insurer benefits billing computed for an admission: a row once computed.
CREATE TABLE "MEDICARE.TBMEDACTUAL" (
    "IDNUM"        TEXT COLLATE NOCASE NOT NULL,
    "ComputedDate" DATETIME COLLATE TSDATE
);
CREATE INDEX "MEDICARE.TBMEDACTUAL_IDNUM" ON "MEDICARE.TBMEDACTUAL" ("IDNUM");
