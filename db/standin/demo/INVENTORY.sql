-- Demo rows of INVENTORY: stock-card entries of issued supplies.

INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('CS0001008', 'CS-GAUZE', 'L02', '2610424', -4, '2026-12-11 16:00:00', '10231'),
    ('CS0001001', 'CS-IVSET', 'L02', '2610466', -1, '2026-12-07 09:00:00', '10231');

-- Pharmacy items. Ceftriaxone is an antibiotic (two strengths of one generic);
-- morphine is a regulated drug (class 'REG', the class the setting names);
-- omeprazole is not on the national formulary.
INSERT INTO "INVENTORY.tbForGeneric" ("GenericID", "GenericName") VALUES
    ('G001', 'CEFTRIAXONE'),
    ('G002', 'MORPHINE SULFATE'),
    ('G003', 'PARACETAMOL'),
    ('G004', 'OMEPRAZOLE'),
    ('G005', 'PIPERACILLIN + TAZOBACTAM'),
    ('G006', 'DEXTROSE PERITONEAL DIALYSIS SOLUTION');

INSERT INTO "INVENTORY.tbInvMaster" ("ItemID", "Description", "GenericID", "ItemClassificationID", "PNF", "IsAntibiotic", "Status") VALUES
    ('PH-CEFT1G', 'CEFTRIAXONE 1 G VIAL', 'G001', 'ANTI', 1, 1, 'A'),
    ('PH-CEFT2G', 'CEFTRIAXONE 2 G VIAL', 'G001', 'ANTI', 1, 1, 'A'),
    ('PH-MORP10', 'MORPHINE SULFATE 10 MG/ML AMPULE', 'G002', 'REG', 1, 0, 'A'),
    ('PH-PARA5', 'PARACETAMOL 500 MG TABLET', 'G003', 'ANALG', 1, 0, 'A'),
    ('PH-OMEP40', 'OMEPRAZOLE 40 MG VIAL', 'G004', 'GI', 0, 0, 'A'),
    ('PH-PIPT45', 'PIPERACILLIN + TAZOBACTAM 4.5 G VIAL', 'G005', 'ANTI', 1, 1, 'A'),
    ('PH-PDS2L', 'PERITONEAL DIALYSIS SOLUTION 1.5% 2 L', 'G006', 'IVF', 1, 0, 'A');

INSERT INTO "INVENTORY.tbInvSwitch" ("IDKey", "KeyValue", "Description") VALUES
    ('89', 0, 'Typed item codes are looked up as bar codes');

INSERT INTO "INVENTORY.tbInvLocation" ("LocationID", "Location", "InventoryType") VALUES
    ('L01', 'MAIN PHARMACY', 'P'),
    ('L02', 'CENTRAL SUPPLY ROOM', 'C'),
    ('L05', 'NURSING SERVICES STOCK ROOM', 'N');

INSERT INTO "INVENTORY.tbInvPackage" ("PackageID", "Package", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH") VALUES
    ('PKG01', 'PRE-OPERATIVE LABORATORY PACKAGE', 2500.0, 2300.0, 2000.0, 2800.0, NULL, 1800.0, NULL, NULL),
    ('PKG02', 'DENGUE MONITORING PACKAGE', 1850.5, 1700.0, 1500.0, 2050.0, NULL, 1350.0, NULL, NULL);

INSERT INTO "INVENTORY.tbInvHMOInvent" ("LocationID", "ItemID", "HMOMarkUp") VALUES
    ('L01', 'PH-CEFT1G', 1250.5),
    ('L01', 'PH-PARA5', 4.75),
    ('L01', 'PH-OMEP40', NULL);

-- The main pharmacy's receipts and issues: stock on hand of ceftriaxone, morphine
-- and paracetamol; none of piperacillin + tazobactam left.
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('RR-260311', 'PH-CEFT1G', 'L01', NULL, 120, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260311', 'PH-MORP10', 'L01', NULL, 25, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260311', 'PH-PARA5', 'L01', NULL, 1000, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260311', 'PH-PIPT45', 'L01', NULL, 10, '2026-12-01 08:00:00', 'PHA0004'),
    ('PH0002211', 'PH-CEFT1G', 'L01', '2610467', -8, '2026-12-11 08:30:00', 'PHA0004'),
    ('PH0002214', 'PH-PIPT45', 'L01', '2610486', -10, '2026-12-10 14:00:00', 'PHA0004'),
    ('PH0002219', 'PH-PARA5', 'L01', '2610424', -20, '2026-12-11 09:00:00', 'PHA0004');

-- A credit memo for two unused vials, and returned items the pharmacy has not yet
-- acted on (patient 2610439) beside a processed one.
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID", "CreditMemoNum") VALUES
    ('CM0000412', 'PH-CEFT1G', 'L01', '2610467', 2, '2026-12-11 20:00:00', 'PHA0004', 'CM0000412');

INSERT INTO "INVENTORY.tbPharmaCommunication" ("RequestNum", "IDNum", "ItemID", "Quantity", "RequestDate", "RecordStatus", "UserID") VALUES
    ('RT26120007', '2610439', 'PH-PARA5', 6, '2026-12-12 07:10:00', NULL, '10457'),
    ('RT26120003', '2610424', 'PH-PARA5', 4, '2026-12-10 18:00:00', 'X', '10231');

-- ---- The station's stock locations and station reports: the wards' own
-- stock rooms and what moved through them.
INSERT INTO "INVENTORY.tbInvLocation" ("LocationID", "Location", "InventoryType") VALUES
    ('L06', 'NURSING SERVICES SUPPLY ROOM', 'N'),
    ('L11', '3RD FLOOR MEDICAL WARD MEDICINE CART', 'N'),
    ('L12', '3RD FLOOR MEDICAL WARD SUPPLY CABINET', 'N'),
    ('L13', '4TH FLOOR SURGICAL WARD MEDICINE CART', 'N'),
    ('L14', '4TH FLOOR SURGICAL WARD SUPPLY CABINET', 'N');

INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('WS0000101', 'PH-PARA5', 'L05', NULL, 120, '2026-12-01 08:00:00', 'PHA0004'),
    ('WS0000102', 'PH-CEFT1G', 'L05', NULL, 40, '2026-12-01 08:00:00', 'PHA0004'),
    ('CS0000561', 'PH-PARA5', 'L05', '2610424', -6, '2026-12-10 18:05:00', '10231'),
    ('WS0000103', 'PH-PDS2L', 'L06', NULL, 24, '2026-12-02 09:00:00', 'PHA0004');

-- ---- Posting charges: what the surgical ward charges from the pharmacy (L01)
-- and central supply (L02). Ranitidine and the surgical gloves are inactive;
-- the Foley catheters are down to two; ceftriaxone is priced by room class.
UPDATE "INVENTORY.tbInvMaster" SET "ItemClassCode" = '20' WHERE "ItemID" LIKE 'PH-%';

INSERT INTO "INVENTORY.tbForGeneric" ("GenericID", "GenericName") VALUES
    ('G007', 'AMOXICILLIN'),
    ('G008', 'RANITIDINE');

INSERT INTO "INVENTORY.tbInvMaster" ("ItemID", "Description", "GenericID", "ItemClassificationID", "PNF", "IsAntibiotic", "Status", "ItemClassCode") VALUES
    ('PH-AMOX500', 'AMOXICILLIN 500 MG CAPSULE', 'G007', 'ANTI', 1, 1, 'A', '20'),
    ('PH-RANI50', 'RANITIDINE 50 MG/2 ML AMPULE', 'G008', 'GI', 1, 0, 'I', '20'),
    ('CS-GAUZE', 'GAUZE PAD 4 X 4, STERILE', NULL, NULL, NULL, 0, 'A', '21'),
    ('CS-IVSET', 'IV ADMINISTRATION SET, MACRODRIP', NULL, NULL, NULL, 0, 'A', '21'),
    ('CS-SYR5', 'DISPOSABLE SYRINGE 5 ML', NULL, NULL, NULL, 0, 'A', '21'),
    ('CS-FOLEY16', 'FOLEY CATHETER FR 16', NULL, NULL, NULL, 0, 'A', '21'),
    ('CS-GLOVE75', 'SURGICAL GLOVES SIZE 7.5, PAIR', NULL, NULL, NULL, 0, 'I', '21');

INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('RR-260312', 'PH-AMOX500', 'L01', NULL, 200, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260312', 'PH-RANI50', 'L01', NULL, 30, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260312', 'PH-OMEP40', 'L01', NULL, 15, '2026-12-01 08:00:00', 'PHA0004'),
    ('RC-260101', 'CS-GAUZE', 'L02', NULL, 200, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260101', 'CS-IVSET', 'L02', NULL, 50, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260101', 'CS-SYR5', 'L02', NULL, 300, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260101', 'CS-FOLEY16', 'L02', NULL, 2, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260101', 'CS-GLOVE75', 'L02', NULL, 40, '2026-12-01 08:00:00', 'CSR0002');

INSERT INTO "INVENTORY.tbinvent" ("LocationID", "ItemID", "SellingPrice", "AverageCost", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH") VALUES
    ('L01', 'PH-CEFT1G', 1250.5, 820.0, 1400.0, 1325.0, 1250.5, 1500.0, NULL, 1100.0, NULL, NULL),
    ('L01', 'PH-MORP10', 310.0, 215.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L01', 'PH-PARA5', 5.5, 2.1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L01', 'PH-OMEP40', 420.0, 300.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L01', 'PH-PIPT45', 1450.0, 1010.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L01', 'PH-AMOX500', 12.0, 7.25, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L01', 'PH-RANI50', 45.0, 30.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L02', 'CS-GAUZE', 8.5, 4.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L02', 'CS-IVSET', 95.0, 61.5, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L02', 'CS-SYR5', 12.0, 6.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L02', 'CS-FOLEY16', 180.0, 110.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('L02', 'CS-GLOVE75', 35.0, 20.0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
UPDATE "INVENTORY.tbInvMaster" SET "Unrestricted" = 1 WHERE "ItemID" IN ('PH-PARA5', 'CS-GAUZE', 'CS-SYR5');
UPDATE "INVENTORY.tbInvMaster" SET "Unrestricted" = 0 WHERE "Unrestricted" IS NULL;

-- ---- Administered medicines: the pharmacy's issues name the station's request
-- they filled, with the dosage ordered.
UPDATE "INVENTORY.tbInvStockcard" SET "SequenceNumber" = 501, "RequestNum" = 'PH26120031', "DosageID" = 'Q6H PRN'
WHERE "RefNum" = 'PH0002219' AND "ItemID" = 'PH-PARA5';
UPDATE "INVENTORY.tbInvStockcard" SET "SequenceNumber" = 502, "RequestNum" = 'PH26120019', "DosageID" = 'Q12H'
WHERE "RefNum" = 'PH0002211' AND "ItemID" = 'PH-CEFT1G';
UPDATE "INVENTORY.tbInvStockcard" SET "SequenceNumber" = 503, "RequestNum" = 'PH26120011', "DosageID" = 'Q6H'
WHERE "RefNum" = 'PH0002214' AND "ItemID" = 'PH-PIPT45';
-- ---- Returns to the pharmacy and central supply.
-- The next credit memo follows the last one posted (CM0000412); adjustment slips
-- have their own numbers.
UPDATE "INVENTORY.tbInvReturnSlipNumbers" SET "CurrentNumber" = 413 WHERE "SlipType" = 'CM';
UPDATE "INVENTORY.tbInvReturnSlipNumbers" SET "CurrentNumber" = 21 WHERE "SlipType" = 'AJ';

-- Prices and stock at the pharmacy's main dispensing ('20') and central supply's
-- dispensing ('21'), the locations the wards return to.
INSERT INTO "INVENTORY.tbinvent" ("LocationID", "ItemID", "SellingPrice", "AverageCost") VALUES
    ('20', 'PH-CEFT1G', 1250.5, 820.0),
    ('20', 'PH-PARA5', 5.5, 2.1),
    ('20', 'PH-OMEP40', 420.0, 300.0),
    ('21', 'CS-GAUZE', 8.5, 4.0),
    ('21', 'CS-SYR5', 12.0, 6.0),
    ('114', 'PH-PARA5', 5.5, 2.1),
    ('114', 'PH-OMEP40', 420.0, 300.0);
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('RR-260320', 'PH-CEFT1G', '20', NULL, 200, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260320', 'PH-PARA5', '20', NULL, 2000, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260320', 'PH-OMEP40', '20', NULL, 60, '2026-12-01 08:00:00', 'PHA0004'),
    ('RC-260321', 'CS-GAUZE', '21', NULL, 500, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260321', 'CS-SYR5', '21', NULL, 400, '2026-12-01 08:00:00', 'CSR0002'),
    ('RR-260322', 'PH-PARA5', '114', NULL, 300, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260322', 'PH-OMEP40', '114', NULL, 20, '2026-12-01 08:00:00', 'PHA0004');
-- Issues to a patient of the Surgical Ward (2610424) on several charge slips (Amount is the
-- line's total: quantity times the unit price charged).
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "HospNum", "Quantity", "Amount", "TransDate", "UserID", "RevenueID", "Kind") VALUES
    ('PH0020101', 'PH-CEFT1G', '20', '2610424', NULL, -4, 5002.0, '2026-12-10 08:00:00', 'PHA0004', 'PH', 'PH'),
    ('PH0020101', 'PH-PARA5', '20', '2610424', NULL, -20, 110.0, '2026-12-10 08:00:00', 'PHA0004', 'PH', 'PH'),
    ('PH0020117', 'PH-PARA5', '20', '2610424', NULL, -10, 55.0, '2026-12-11 08:00:00', 'PHA0004', 'PH', 'PH'),
    ('PH0020117', 'PH-OMEP40', '20', '2610424', NULL, -3, 1260.0, '2026-12-11 08:00:00', 'PHA0004', 'PH', 'PH'),
    ('CS0021044', 'CS-GAUZE', '21', '2610424', NULL, -12, 102.0, '2026-12-10 09:00:00', 'CSR0002', 'CS', 'CS'),
    ('CS0021052', 'CS-SYR5', '21', '2610424', NULL, -10, 120.0, '2026-12-11 09:00:00', 'CSR0002', 'CS', 'CS');
-- What the emergency room issued to the visit (2600878B) that admission 2610447
-- came from: from its own stock ('114') and from the pharmacy ('20').
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "HospNum", "Quantity", "Amount", "TransDate", "UserID", "RevenueID", "Kind") VALUES
    ('ER0114009', 'PH-PARA5', '114', '2600878B', '00192316', -8, 44.0, '2026-11-23 10:05:00', 'PHA0004', 'PH', 'PH'),
    ('ER0114009', 'PH-OMEP40', '114', '2600878B', '00192316', -2, 840.0, '2026-11-23 10:05:00', 'PHA0004', 'PH', 'PH'),
    ('PH0020088', 'PH-CEFT1G', '20', '2600878B', '00192316', -2, 2501.0, '2026-11-23 11:30:00', 'PHA0004', 'PH', 'PH');
-- Return requests of the Surgical Ward: one of 2610439 the pharmacy has not
-- processed yet, one of 2610424 it has.
INSERT INTO "INVENTORY.tbPharmaCommunication" ("RequestNum", "IDNum", "ItemID", "Quantity", "RequestDate", "RecordStatus", "UserID", "ChargeSlip", "CreditMemo", "isPosted", "HospNum", "RevenueID", "QtyIssued", "Amount", "StationID", "Reason") VALUES
    ('CM0000410', '2610439', 'PH-PARA5', 5, '2026-12-12 07:30:00', NULL, '10457', 'PH0020099', 'CM0000410', 0, '00334801', 'PC', 20, 27.5, '4SW', 'NOT USED'),
    ('CM0000408', '2610424', 'PH-OMEP40', 1, '2026-12-11 15:00:00', 'P', '10457', 'PH0020117', 'CM0000408', 1, '00383957', 'PC', 3, 420.0, '4SW', 'DISCONTINUED');

-- The ward's earlier issues to patients carry what the patient was charged
-- (quantity times the location's selling price), as every issue does: a
-- return of them is priced from it.
UPDATE "INVENTORY.tbInvStockcard" SET "Amount" = -"Quantity" * (
    SELECT i."SellingPrice" FROM "INVENTORY.tbinvent" i
    WHERE i."LocationID" = "INVENTORY.tbInvStockcard"."LocationID" AND i."ItemID" = "INVENTORY.tbInvStockcard"."ItemID")
WHERE coalesce("Amount", 0) = 0 AND "IDNum" IS NOT NULL AND "Quantity" < 0;

-- ---- What the medical ward requests. It charges from its own medicine cart
-- (L11) and supply cabinet (L12) (STATION.sql), and uses what they hold
-- before it requests more: paracetamol and gauze are still there, so a
-- request of them is refused ("Stock is not yet ZERO(0)."); the cart's
-- ceftriaxone and the cabinet's IV sets are used up, and what the ward never
-- keeps comes from the pharmacy and central supply. The newer catalogue's
-- items have numeric codes, which a nurse types as the entry forms ask.
INSERT INTO "INVENTORY.tbForGeneric" ("GenericID", "GenericName") VALUES
    ('G009', 'FUROSEMIDE'),
    ('G010', 'LACTATED RINGER''S SOLUTION'),
    ('G011', 'CETIRIZINE');
INSERT INTO "INVENTORY.tbInvMaster" ("ItemID", "Description", "GenericID", "ItemClassificationID", "PNF", "IsAntibiotic", "Status", "ItemClassCode", "Unrestricted") VALUES
    ('200301', 'FUROSEMIDE 20 MG/2 ML AMPULE', 'G009', 'DIUR', 1, 0, 'A', '20', 1),
    ('200302', 'LACTATED RINGER''S SOLUTION 1 L', 'G010', 'IVF', 1, 0, 'A', '20', 1),
    -- The older catalogue's five-digit code: what a take-home medicine,
    -- whose code takes five characters, is typed by.
    ('20041', 'CETIRIZINE 10 MG TABLET', 'G011', 'ANTH', 1, 0, 'A', '20', 1),
    ('210301', 'IV CANNULA GAUGE 20', NULL, NULL, NULL, 0, 'A', '21', 1),
    ('210302', 'URINE COLLECTION BAG 2 L', NULL, NULL, NULL, 0, 'A', '21', 1);
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('RR-260330', '200301', 'L01', NULL, 100, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260330', '200302', 'L01', NULL, 80, '2026-12-01 08:00:00', 'PHA0004'),
    ('RR-260330', '20041', 'L01', NULL, 200, '2026-12-01 08:00:00', 'PHA0004'),
    ('RC-260331', '210301', 'L02', NULL, 150, '2026-12-01 08:00:00', 'CSR0002'),
    ('RC-260331', '210302', 'L02', NULL, 60, '2026-12-01 08:00:00', 'CSR0002'),
    ('WS0000110', 'PH-PARA5', 'L11', NULL, 30, '2026-12-02 08:00:00', 'PHA0004'),
    ('WS0000110', 'PH-CEFT1G', 'L11', NULL, 6, '2026-12-02 08:00:00', 'PHA0004'),
    ('WS0000111', 'CS-GAUZE', 'L12', NULL, 20, '2026-12-02 08:00:00', 'CSR0002'),
    ('WS0000111', 'CS-IVSET', 'L12', NULL, 4, '2026-12-02 08:00:00', 'CSR0002'),
    ('WU0000571', 'PH-CEFT1G', 'L11', NULL, -6, '2026-12-09 08:00:00', '10231'),
    ('WU0000572', 'CS-IVSET', 'L12', NULL, -4, '2026-12-10 07:00:00', '10231');
INSERT INTO "INVENTORY.tbinvent" ("LocationID", "ItemID", "SellingPrice", "AverageCost") VALUES
    ('L01', '200301', 18.0, 11.0),
    ('L01', '200302', 95.0, 60.0),
    ('L01', '20041', 4.5, 2.0),
    ('L02', '210301', 65.0, 38.0),
    ('L02', '210302', 40.0, 22.0),
    ('L11', 'PH-PARA5', 5.5, 2.1),
    ('L11', 'PH-CEFT1G', 1250.5, 820.0),
    ('L12', 'CS-GAUZE', 8.5, 4.0),
    ('L12', 'CS-IVSET', 95.0, 61.5);

-- ---- The oxygen tanks' recorded uses: tank 1002 is in use (down to 1500 PSI
-- after two uses), tank 1003 is used up, tank 1004 belongs to the pipe-in
-- oxygen; tank 1001 (or any other number) is new.
INSERT INTO "INVENTORY.tbCSROxygen" ("ItemID", "TankNum", "TransDate", "InitialR", "LastR") VALUES
    ('OX-TANK', '1002', '2026-12-01 08:15:00', 2200.0, 2000.0),
    ('OX-TANK', '1002', '2026-12-03 14:40:00', 2000.0, 1500.0),
    ('OX-TANK', '1003', '2026-12-02 09:30:00', 1800.0, 0.0),
    ('OX-PIPE', '1004', '2026-12-04 07:05:00', 2200.0, 900.0);
-- ---- Cash assessments of nursing services' stock (and the medical ward's cart
-- and cabinet): outpatient prices, an inactive glove size still on the stock
-- room's card, and a wound dressing pack (a package, code ending "P") priced
-- by the room class.
UPDATE "INVENTORY.tbinvent" SET "SellingPriceOut" = round("SellingPrice" * 1.2, 2) WHERE "LocationID" IN ('L05', 'L11', 'L12');
INSERT INTO "INVENTORY.tbInvMaster" ("ItemID", "Description", "GenericID", "ItemClassificationID", "PNF", "IsAntibiotic", "Status") VALUES
    ('CS-GLOVE65', 'SURGICAL GLOVES SIZE 6.5', NULL, NULL, 0, 0, 'I'),
    ('CS-DRESSP', 'WOUND DRESSING PACK', NULL, NULL, 0, 0, 'A');
INSERT INTO "INVENTORY.tbInvPackage" ("PackageID", "Package", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH") VALUES
    ('CS-DRESSP', 'WOUND DRESSING PACK', 380.0, 350.0, 320.0, 420.0, NULL, 300.0, NULL, NULL);
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "RequestNum", "Quantity", "TransDate", "UserID") VALUES
    ('WS0000112', 'CS-GLOVE65', 'L05', NULL, 10, '2026-12-02 08:00:00', 'CSR0002'),
    ('WS0000112', 'CS-DRESSP', 'L05', NULL, 12, '2026-12-02 08:00:00', 'CSR0002');
INSERT INTO "INVENTORY.tbinvent" ("LocationID", "ItemID", "SellingPrice", "SellingPriceOut", "AverageCost") VALUES
    ('L05', 'CS-GLOVE65', 30.0, 36.0, 18.0),
    ('L05', 'CS-DRESSP', 350.0, 420.0, 210.0);
-- The routes the item master keeps (the IV fluids and the old ranitidine
-- ampule have none).
UPDATE "INVENTORY.tbInvMaster" SET "Route" = 'PO' WHERE "ItemID" IN ('PH-PARA5', 'PH-AMOX500');
UPDATE "INVENTORY.tbInvMaster" SET "Route" = 'IV' WHERE "ItemID" IN ('PH-CEFT1G', 'PH-CEFT2G', 'PH-OMEP40', 'PH-PIPT45');
UPDATE "INVENTORY.tbInvMaster" SET "Route" = 'IM' WHERE "ItemID" = 'PH-MORP10';
UPDATE "INVENTORY.tbInvMaster" SET "Route" = 'IV' WHERE "ItemID" = '200301';
UPDATE "INVENTORY.tbInvMaster" SET "Route" = 'PO' WHERE "ItemID" = '20041';

-- PEMBERTON's July 2025 admission: the medicines issued to her, which its
-- clinical summary lists, out of that month's receipt (the pharmacy's stock
-- on hand is as it was without them).
INSERT INTO "INVENTORY.tbInvStockcard" ("RefNum", "ItemID", "LocationID", "IDNum", "Quantity", "TransDate", "UserID") VALUES
    ('RR-250701', 'PH-PARA5', 'L01', NULL, 12, '2025-07-01 08:00:00', 'PHA0004'),
    ('RR-250701', 'PH-OMEP40', 'L01', NULL, 3, '2025-07-01 08:00:00', 'PHA0004'),
    ('PH0001870', 'PH-PARA5', 'L01', '2507318', -12, '2025-07-03 12:00:00', 'PHA0004'),
    ('PH0001877', 'PH-OMEP40', 'L01', '2507318', -3, '2025-07-04 08:00:00', 'PHA0004');
