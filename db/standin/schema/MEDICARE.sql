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
