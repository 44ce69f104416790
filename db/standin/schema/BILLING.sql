-- BILLING: the patients' bills and the cash assessments paid at the cashier.
-- Text columns compare without regard to case, as on the hospital's server.

-- Charges on a patient's bill, one row per item charged under a reference (charge
-- slip) number; credits are negative amounts.
CREATE TABLE "BILLING.tbBillDailyBill" (
    "RefNum"    TEXT COLLATE NOCASE NOT NULL,
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "RevenueID" TEXT COLLATE NOCASE,
    "ItemID"    TEXT COLLATE NOCASE,
    "Quantity"  REAL DEFAULT 1,
    "Amount"    REAL DEFAULT 0,
    "TransDate" DATETIME COLLATE TSDATE,
    "UserID"    TEXT COLLATE NOCASE
);
CREATE INDEX "BILLING.tbBillDailyBill_IDNum" ON "BILLING.tbBillDailyBill" ("IDNum");
CREATE INDEX "BILLING.tbBillDailyBill_RefNum" ON "BILLING.tbBillDailyBill" ("RefNum");

-- Cash assessments: numbered slips a cash-basis patient pays at the cashier,
-- one row per line. ORNumber (the official receipt) stays empty until the slip
-- is paid; RecordStatus 'R' marks a revoked slip, with who revoked it, when and
-- why. Description, the preparing nurse's name and the line's remarks are what
-- the station's list of assessments shows.
CREATE TABLE "BILLING.tbCashAssessment" (
    "RefNum"       TEXT COLLATE NOCASE NOT NULL,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "RevenueID"    TEXT COLLATE NOCASE,
    "ItemID"       TEXT COLLATE NOCASE,
    "Quantity"     REAL DEFAULT 1,
    "Amount"       REAL DEFAULT 0,
    "TransDate"    DATETIME COLLATE TSDATE,
    "ORNumber"     TEXT COLLATE NOCASE,
    "RecordStatus" TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE,
    "Description"  TEXT COLLATE NOCASE,
    "PreparedBy"   TEXT COLLATE NOCASE,
    "Remarks"      TEXT COLLATE NOCASE,
    "RevokedBy"    TEXT COLLATE NOCASE,
    "RevokedDate"  DATETIME COLLATE TSDATE,
    "RevokeReason" TEXT COLLATE NOCASE
);
CREATE INDEX "BILLING.tbCashAssessment_IDNum" ON "BILLING.tbCashAssessment" ("IDNum");
CREATE INDEX "BILLING.tbCashAssessment_RefNum" ON "BILLING.tbCashAssessment" ("RefNum");
-- What a station's save adds to a line: the hospital number, the Stat/Holiday
-- answer of a cash line, the specimen of a clinical one, the requesting doctor.
ALTER TABLE "BILLING.tbCashAssessment" ADD COLUMN "HospNum" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbCashAssessment" ADD COLUMN "StatHoliday" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbCashAssessment" ADD COLUMN "SpecimenID" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbCashAssessment" ADD COLUMN "DoctorID" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbCashAssessment" ADD COLUMN "DoctorName" TEXT COLLATE NOCASE;

-- The assessments as the stations list them, one row per line, in the list's
-- column order (sp_Nurse_AssessmentStatus, sp_Nurse_Clinical_AssessmentStatus):
-- the assessment the revocation names, the department's name and code, the
-- item, the line with its amount (named by the revocation question), the
-- assessment number, quantity, the nurse who prepared it, its date and time,
-- the cashier's receipt and the status: REVOKED, the receipt ("OR...") once the
-- cashier processed it, UNPAID otherwise (as Check_UnpaidAssessments counts
-- unpaid slips); then the line's remarks.
CREATE VIEW "BILLING.vwCashAssessmentStatus" AS
SELECT a."IDNum",
       a."RefNum" AS "Assessment #",
       coalesce(r."ItemName", a."RevenueID") AS "Department",
       a."RevenueID" AS "Dept.",
       a."ItemID" AS "Item Code",
       coalesce(nullif(trim(coalesce(a."Description", '')), ''), a."ItemID", '') || '  ' || printf('%.2f', a."Amount") AS "Particulars",
       a."RefNum" AS "Assessment No.",
       a."Quantity" AS "Qty",
       coalesce(nullif(trim(coalesce(a."PreparedBy", '')), ''), a."UserID") AS "Prepared By",
       strftime('%m/%d/%Y ', a."TransDate")
         || printf('%02d', (CAST(strftime('%H', a."TransDate") AS INTEGER) + 11) % 12 + 1)
         || strftime(':%M:%S ', a."TransDate")
         || CASE WHEN CAST(strftime('%H', a."TransDate") AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS "Date",
       a."ORNumber" AS "OR #",
       CASE WHEN coalesce(a."RecordStatus", '') = 'R' THEN 'REVOKED'
            WHEN trim(coalesce(a."ORNumber", '')) <> '' THEN
                 CASE WHEN upper(trim(a."ORNumber")) LIKE 'OR%' THEN trim(a."ORNumber") ELSE 'OR ' || trim(a."ORNumber") END
            ELSE 'UNPAID' END AS "Status",
       coalesce(a."Remarks", '') AS "Remarks",
       a."TransDate" AS "SortDate"
FROM "BILLING.tbCashAssessment" a
LEFT JOIN "BUILD_FILE.tbCoRevenueCode" r ON r."RevenueID" = a."RevenueID";

-- The patient fund (CDF): money granted to a patient, under the hospital number,
-- and what of it has paid bills. The balance is granted less paid.
CREATE TABLE "BILLING.tbParsCDFTransaction" (
    "HospNum"    TEXT COLLATE NOCASE NOT NULL,
    "IDNum"      TEXT COLLATE NOCASE,
    "TransDate"  DATETIME COLLATE TSDATE,
    "CDFAmount"  REAL DEFAULT 0,
    "PaidAmount" REAL DEFAULT 0,
    "Remarks"    TEXT COLLATE NOCASE
);
CREATE INDEX "BILLING.tbParsCDFTransaction_HospNum" ON "BILLING.tbParsCDFTransaction" ("HospNum");

-- ---- Posting charges: what a charge on the bill was posted with.
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "ARCode" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "PackageID" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "SpecimenID" TEXT COLLATE NOCASE;
-- ---- Pharmacy transcription notes: the counter of assessment numbers (one
-- row); a save of notes takes the next one.
CREATE TABLE "BILLING.tbAssessmentNum" (
    "AssessmentNum" INTEGER NOT NULL
);
-- ---- Returns to the pharmacy and central supply.
-- Billing's view of the bill adjustments the stations write (the station's
-- STATION..tbBillAdjustInfo): a return's credit memo is its Refnum, its reason
-- the Remarks.
CREATE VIEW "BILLING.tbBillAdjustInfo" AS
SELECT a."IDNum" AS "IDNum", a."RevenueID" AS "RevenueID", a."ItemID" AS "ItemID", a."Amount" AS "Amount",
       a."SupervisorID" AS "SupervisorID", a."Quantity" AS "Quantity", a."RequestNum" AS "Refnum",
       a."Reason" AS "Remarks", a."TransDate" AS "TransDate"
FROM "STATION.tbBillAdjustInfo" a;

-- ---- What was paid on an account (outpatient or admission), one row per
-- official receipt.
CREATE TABLE "BILLING.tbBillPayment" (
    "ORNumber"    TEXT COLLATE NOCASE NOT NULL,
    "IDNum"       TEXT COLLATE NOCASE NOT NULL,
    "Amount"      REAL,
    "PaymentDate" DATETIME COLLATE TSDATE,
    "UserID"      TEXT COLLATE NOCASE
);
CREATE INDEX "BILLING.tbBillPayment_IDNum" ON "BILLING.tbBillPayment" ("IDNum");

-- The additional emergency-room fee charged when an emergency-room patient is
-- admitted (one row: its price).
CREATE TABLE "BILLING.tbERFee" (
    "Amount" REAL
);

-- Emergency-room outpatient bills consolidated into an admission: the unpaid
-- balance moved (as the text the station sent) and who moved it.
CREATE TABLE "BILLING.tbBillConsolidation" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "OPDNo"     TEXT COLLATE NOCASE NOT NULL,
    "HospNum"   TEXT COLLATE NOCASE,
    "Balance"   TEXT COLLATE NOCASE,
    "UserID"    TEXT COLLATE NOCASE,
    "TransDate" DATETIME COLLATE TSDATE
);
-- ---- The patient fund: what the fund summary reads of a bill line (the
-- issuing location, debit or credit, the ledger group, and whether a supply
-- line answered a blood-bank request) and the amount of a fund entry.
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "LocationID" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "DrCr" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "LGRP" TEXT COLLATE NOCASE;
ALTER TABLE "BILLING.tbBillDailyBill" ADD COLUMN "hemorequest" INTEGER DEFAULT 0;
ALTER TABLE "BILLING.tbParsCDFTransaction" ADD COLUMN "Amount" REAL;
-- ---- Bill claim slips that billing leaves for the admission's station to
-- print: status 'P' once printed, by NurseID.
CREATE TABLE "BILLING.tbBillClaimSlip" (
    "IDNum"     TEXT COLLATE NOCASE NOT NULL,
    "ClaimSlip" TEXT COLLATE NOCASE,
    "TransDate" DATETIME COLLATE TSDATE,
    "NurseID"   TEXT COLLATE NOCASE,
    "status"    TEXT COLLATE NOCASE
);
CREATE INDEX "BILLING.tbBillClaimSlip_IDNum" ON "BILLING.tbBillClaimSlip" ("IDNum");
