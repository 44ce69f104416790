-- INVENTORY: items, stock cards and prices.
-- Text columns compare without regard to case, as on the hospital's server.

-- Stock card: every issue and return of an item at a location, under the reference
-- (charge slip or credit memo) number that moved it.
CREATE TABLE "INVENTORY.tbInvStockcard" (
    "RefNum"     TEXT COLLATE NOCASE NOT NULL,
    "ItemID"     TEXT COLLATE NOCASE,
    "LocationID" TEXT COLLATE NOCASE,
    "IDNum"      TEXT COLLATE NOCASE,
    "Quantity"   REAL DEFAULT 0,
    "TransDate"  DATETIME COLLATE TSDATE,
    "UserID"     TEXT COLLATE NOCASE
);
CREATE INDEX "INVENTORY.tbInvStockcard_RefNum" ON "INVENTORY.tbInvStockcard" ("RefNum");

-- The credit memo a return was posted under.
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "CreditMemoNum" TEXT COLLATE NOCASE;
CREATE INDEX "INVENTORY.tbInvStockcard_CreditMemoNum" ON "INVENTORY.tbInvStockcard" ("CreditMemoNum");

-- Items. GenericID names the generic (tbForGeneric); ItemClassificationID the item's
-- class (the class the setting RegulatedDrugsClassID names marks regulated drugs);
-- PNF 1 for items of the national formulary; IsAntibiotic 1 for antibiotics.
CREATE TABLE "INVENTORY.tbInvMaster" (
    "ItemID"               TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Description"          TEXT COLLATE NOCASE,
    "GenericID"            TEXT COLLATE NOCASE,
    "ItemClassificationID" TEXT COLLATE NOCASE,
    "PNF"                  INTEGER,
    "IsAntibiotic"         INTEGER DEFAULT 0,
    "Status"               TEXT COLLATE NOCASE DEFAULT 'A'
);

CREATE TABLE "INVENTORY.tbForGeneric" (
    "GenericID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "GenericName" TEXT COLLATE NOCASE
);

-- Switches of the inventory department, by key.
CREATE TABLE "INVENTORY.tbInvSwitch" (
    "IDKey"       TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "KeyValue"    INTEGER,
    "Description" TEXT COLLATE NOCASE
);

-- Package prices by rate class.
CREATE TABLE "INVENTORY.tbInvPackage" (
    "PackageID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Package"   TEXT COLLATE NOCASE,
    "RateA"     REAL,
    "RateB"     REAL,
    "RateC"     REAL,
    "RateD"     REAL,
    "RateE"     REAL,
    "RateF"     REAL,
    "RateG"     REAL,
    "RateH"     REAL
);

-- Inventory locations; InventoryType 'C' marks a consignment location.
CREATE TABLE "INVENTORY.tbInvLocation" (
    "LocationID"    TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Location"      TEXT COLLATE NOCASE,
    "InventoryType" TEXT COLLATE NOCASE
);

-- HMO prices of items at a location.
CREATE TABLE "INVENTORY.tbInvHMOInvent" (
    "LocationID" TEXT COLLATE NOCASE NOT NULL,
    "ItemID"     TEXT COLLATE NOCASE NOT NULL,
    "HMOMarkUp"  REAL,
    PRIMARY KEY ("LocationID", "ItemID")
);

-- Requests for returned items sent to the pharmacy; RecordStatus stays empty (or
-- null) until the pharmacy acts on them.
CREATE TABLE "INVENTORY.tbPharmaCommunication" (
    "RequestNum"   TEXT COLLATE NOCASE NOT NULL,
    "IDNum"        TEXT COLLATE NOCASE NOT NULL,
    "ItemID"       TEXT COLLATE NOCASE,
    "Quantity"     REAL DEFAULT 0,
    "RequestDate"  DATETIME COLLATE TSDATE,
    "RecordStatus" TEXT COLLATE NOCASE,
    "UserID"       TEXT COLLATE NOCASE
);
CREATE INDEX "INVENTORY.tbPharmaCommunication_IDNum" ON "INVENTORY.tbPharmaCommunication" ("IDNum");

-- Credit-memo lines staged for the credit-memo slip, by user, admission and memo.
CREATE TABLE "INVENTORY.tbInvCMPrint" (
    "UserID"      TEXT COLLATE NOCASE,
    "RefNum"      TEXT COLLATE NOCASE,
    "Description" TEXT COLLATE NOCASE,
    "Quantity"    REAL,
    "Amount"      REAL,
    "ChargeSlip"  TEXT COLLATE NOCASE,
    "QtyIssued"   INTEGER,
    "IDNum"       TEXT COLLATE NOCASE
);

-- ---- Posting charges.
-- A stock-card line of a charge: its number (the save looks it up), the patient,
-- the amount charged, the kind ('PH' medicine, 'CS' supply), the dosage, the
-- package it came from (empty when none), the room, the transaction type ('D'
-- for a revoked charge's counter-line) and the patient type ('I' in-patient).
-- Quantity is the movement of the location's stock: negative for an issue.
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "SequenceNumber" INTEGER;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "HospNum" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "Amount" REAL DEFAULT 0;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "Kind" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "RevenueID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "DosageID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "PackageID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "RoomID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "TransactionType" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "PatientType" TEXT COLLATE NOCASE;
CREATE INDEX "INVENTORY.tbInvStockcard_Item" ON "INVENTORY.tbInvStockcard" ("LocationID", "ItemID");
CREATE INDEX "INVENTORY.tbInvStockcard_IDNum" ON "INVENTORY.tbInvStockcard" ("IDNum");
-- A line's number is the card's highest plus one, as every program of the
-- hospital that writes the card numbers it: the index lets the highest be read
-- without reading the card.
CREATE INDEX "INVENTORY.tbInvStockcard_SequenceNumber" ON "INVENTORY.tbInvStockcard" ("SequenceNumber");

-- The item's class: '20' a pharmacy medicine, '21' a central-supply item.
ALTER TABLE "INVENTORY.tbInvMaster" ADD COLUMN "ItemClassCode" TEXT COLLATE NOCASE;

-- The prices of an item at a location: the selling price, the average cost, and
-- where the location prices by room class, the price of each class A to H (null
-- where the class pays the selling price). The stock on hand is the stock card's.
CREATE TABLE "INVENTORY.tbinvent" (
    "LocationID"   TEXT COLLATE NOCASE NOT NULL,
    "ItemID"       TEXT COLLATE NOCASE NOT NULL,
    "SellingPrice" REAL DEFAULT 0,
    -- The outpatient selling price; none: the selling price.
    "SellingPriceOut" REAL,
    "AverageCost"  REAL DEFAULT 0,
    "RateA"        REAL,
    "RateB"        REAL,
    "RateC"        REAL,
    "RateD"        REAL,
    "RateE"        REAL,
    "RateF"        REAL,
    "RateG"        REAL,
    "RateH"        REAL,
    PRIMARY KEY ("LocationID", "ItemID")
);

-- Items a patient on cash basis may still be charged at the hospitals that restrict
-- per item: Unrestricted 1; 0 or empty keeps the item for accounts billing allows.
ALTER TABLE "INVENTORY.tbInvMaster" ADD COLUMN "Unrestricted" INTEGER;

-- ---- Administered medicines: the unused or going-home quantity of an issue
-- to a patient (QuantityRec), HomeMeds 1 while it is above 0; RequestNum the
-- station's request that the issue filled.
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "QuantityRec" REAL DEFAULT 0;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "HomeMeds" INTEGER DEFAULT 0;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "RequestNum" TEXT COLLATE NOCASE;
-- The issues of one request of an admission, found without reading the
-- admission's whole card (the medicine list reads them once per line).
CREATE INDEX "INVENTORY.tbInvStockcard_Request" ON "INVENTORY.tbInvStockcard" ("IDNum", "RequestNum", "ItemID");
-- ---- Company prices: what an item costs a patient whose bill goes to a
-- company account, per item class ("20" medicines, "21" supplies).
CREATE TABLE "INVENTORY.tbInvCompanyPrice" (
    "ItemID"       TEXT COLLATE NOCASE NOT NULL,
    "ClassCode"    TEXT COLLATE NOCASE NOT NULL,
    "CompanyPrice" REAL,
    PRIMARY KEY ("ItemID", "ClassCode")
);

-- ---- The stock on hand of an item at a location, kept on its price row as the
-- hospital's inventory keeps it: always the sum of the location's stock card.
ALTER TABLE "INVENTORY.tbinvent" ADD COLUMN "OnHand" REAL DEFAULT 0;
CREATE TRIGGER "INVENTORY.tbinvent_OnHandAtStart" AFTER INSERT ON "INVENTORY.tbinvent"
BEGIN
    UPDATE "INVENTORY.tbinvent"
    SET "OnHand" = (SELECT coalesce(sum(s."Quantity"), 0) FROM "INVENTORY.tbInvStockcard" s
                    WHERE s."LocationID" = NEW."LocationID" AND s."ItemID" = NEW."ItemID")
    WHERE rowid = NEW.rowid;
END;
CREATE TRIGGER "INVENTORY.tbInvStockcard_OnHandIn" AFTER INSERT ON "INVENTORY.tbInvStockcard"
BEGIN
    UPDATE "INVENTORY.tbinvent" SET "OnHand" = coalesce("OnHand", 0) + coalesce(NEW."Quantity", 0)
    WHERE "LocationID" = NEW."LocationID" AND "ItemID" = NEW."ItemID";
END;
CREATE TRIGGER "INVENTORY.tbInvStockcard_OnHandOut" AFTER DELETE ON "INVENTORY.tbInvStockcard"
BEGIN
    UPDATE "INVENTORY.tbinvent" SET "OnHand" = coalesce("OnHand", 0) - coalesce(OLD."Quantity", 0)
    WHERE "LocationID" = OLD."LocationID" AND "ItemID" = OLD."ItemID";
END;
CREATE TRIGGER "INVENTORY.tbInvStockcard_OnHandChanged" AFTER UPDATE OF "Quantity", "LocationID", "ItemID" ON "INVENTORY.tbInvStockcard"
BEGIN
    UPDATE "INVENTORY.tbinvent" SET "OnHand" = coalesce("OnHand", 0) - coalesce(OLD."Quantity", 0)
    WHERE "LocationID" = OLD."LocationID" AND "ItemID" = OLD."ItemID";
    UPDATE "INVENTORY.tbinvent" SET "OnHand" = coalesce("OnHand", 0) + coalesce(NEW."Quantity", 0)
    WHERE "LocationID" = NEW."LocationID" AND "ItemID" = NEW."ItemID";
END;
-- ---- Returns to the pharmacy and central supply.
-- A return's stock-card line: RefNum and CreditMemoNum carry the credit memo (or
-- adjustment slip) it was posted under, ChargeSlip the charge slip on which the
-- item was issued, TransactionType 'C'; its Quantity comes back to the location's
-- stock. DoctorID is the patient's doctor; Remarks the reason of the post.
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "ChargeSlip" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "DoctorID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbInvStockcard" ADD COLUMN "Remarks" TEXT COLLATE NOCASE;

-- A request for a returned item sent by a station: the charge slip it was issued
-- on, the credit memo it goes under, what the station sent, and isPosted 1 once
-- the pharmacy posted it (0 when the station revoked it: RecordStatus 'R').
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "ChargeSlip" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "CreditMemo" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "isPosted" INTEGER DEFAULT 0;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "HospNum" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "RevenueID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "QtyIssued" REAL DEFAULT 0;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "Amount" REAL DEFAULT 0;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "StationID" TEXT COLLATE NOCASE;
ALTER TABLE "INVENTORY.tbPharmaCommunication" ADD COLUMN "Reason" TEXT COLLATE NOCASE;

-- The numbers of the next credit memo ('CM') and adjustment slip ('AJ') that every
-- station shares; a post takes the credit-memo number on from here.
CREATE TABLE "INVENTORY.tbInvReturnSlipNumbers" (
    "SlipType"      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "CurrentNumber" INTEGER NOT NULL DEFAULT 1
);
INSERT INTO "INVENTORY.tbInvReturnSlipNumbers" ("SlipType", "CurrentNumber") VALUES ('CM', 1), ('AJ', 1);

-- ---- Notices of the pharmacy request: items tagged high alert (handled with
-- double checks) or kept refrigerated; 1 = tagged.
ALTER TABLE "INVENTORY.tbInvMaster" ADD COLUMN "HighAlert" INTEGER DEFAULT 0;
ALTER TABLE "INVENTORY.tbInvMaster" ADD COLUMN "Refrigerated" INTEGER DEFAULT 0;

-- ---- Oxygen tanks charged by the pressure they lost: one row per use of a tank
-- (the PSI readings before and after), the newest row of a tank being its state
-- now. A tank whose last reading is 0 is used up.
CREATE TABLE "INVENTORY.tbCSROxygen" (
    "ItemID"    TEXT COLLATE NOCASE NOT NULL,
    "TankNum"   TEXT COLLATE NOCASE NOT NULL,
    "TransDate" DATETIME COLLATE TSDATE,
    "InitialR"  REAL DEFAULT 0,
    "LastR"     REAL DEFAULT 0,
    "IDNum"     TEXT COLLATE NOCASE,
    "RefNum"    TEXT COLLATE NOCASE
);
CREATE INDEX "INVENTORY.tbCSROxygen_Tank" ON "INVENTORY.tbCSROxygen" ("TankNum", "TransDate");
-- ---- The route of an item (PO, IV, IM, ...), shown by the pharmacy request
-- entry with routes; NULL where none is kept.
ALTER TABLE "INVENTORY.tbInvMaster" ADD COLUMN "Route" TEXT COLLATE NOCASE;
