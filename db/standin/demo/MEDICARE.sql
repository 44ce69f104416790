-- Demo rows of MEDICARE: procedures the insurer pays by case rate, their unit values
-- and packages. Hemodialysis has no RVS row (no unit), debridement no package (no fees),
-- the appendectomy of a ruptured appendix is no longer in force, and one description
-- is kept in small letters as the insurer sent it.

INSERT INTO "MEDICARE.tbMedPackage" ("PackageID", "Package", "Amount", "PF") VALUES
    ('CR10060', 'INCISION AND DRAINAGE OF ABSCESS', 5000, 1500),
    ('CR27345', 'EXCISION OF POPLITEAL CYST', 12800, 3840),
    ('CR44950', 'APPENDECTOMY', 24000, 7200),
    ('CR44960', 'APPENDECTOMY FOR RUPTURED APPENDIX', 29500, 8850),
    ('CR47562', 'LAPAROSCOPIC CHOLECYSTECTOMY', 31000, 9600),
    ('CR59514', 'CESAREAN DELIVERY', 19000, 5700),
    ('CR90935', 'HEMODIALYSIS', 2600, 350);

INSERT INTO "MEDICARE.tbMedRVS" ("NODE_KEY", "UNIT") VALUES
    ('10060', 10),
    ('11012', 30),
    ('27345', 42.5),
    ('44950', 90),
    ('44960', 110),
    ('47562', 120),
    ('59514', 100);

INSERT INTO "MEDICARE.tbMed_Procedures" ("RVSCODE", "DESCRIPTION", "PACKAGEID", "Status") VALUES
    ('10060', 'Incision and drainage of abscess; simple or single', 'CR10060', '1'),
    ('11012', 'DEBRIDEMENT INCLUDING REMOVAL OF FOREIGN MATERIAL', NULL, '1'),
    ('27345', 'EXCISION OF SYNOVIAL CYST OF POPLITEAL SPACE (BAKER''S CYST)', 'CR27345', '1'),
    ('44950', 'APPENDECTOMY', 'CR44950', '1'),
    ('44960', 'APPENDECTOMY; FOR RUPTURED APPENDIX WITH ABSCESS', 'CR44960', '0'),
    ('47562', 'LAPAROSCOPIC CHOLECYSTECTOMY', 'CR47562', '1'),
    ('59514', 'CESAREAN DELIVERY ONLY', 'CR59514', '1'),
    ('90935', 'HEMODIALYSIS PROCEDURE WITH SINGLE EVALUATION', 'CR90935', '1');

-- ---- The case-rate discharge order.
-- How each package splits. The appendectomy is discounted as a second case rate
-- (50 %: 35 % to the hospital, 15 % to the doctors); the cholecystectomy keeps its
-- full split (100 %); the cesarean delivery has no percentage recorded (100 %) and
-- may not be a second case rate; pneumonia's medical package is at 50 % with its
-- percentages left empty (the whole amount to each share).
UPDATE "MEDICARE.tbMedPackage" SET "CaseRatePercentage" = 50, "HCIPercentage" = 35, "PFPercentage" = 15,
    "isAllowSecondCR" = 1 WHERE "PackageID" = 'CR44950';
UPDATE "MEDICARE.tbMedPackage" SET "CaseRatePercentage" = 100, "HCIPercentage" = 70, "PFPercentage" = 30,
    "isAllowSecondCR" = 1 WHERE "PackageID" = 'CR47562';
UPDATE "MEDICARE.tbMedPackage" SET "isAllowSecondCR" = 0 WHERE "PackageID" = 'CR59514';
INSERT INTO "MEDICARE.tbMedPackage" ("PackageID", "Package", "Amount", "PF", "CaseRatePercentage", "isAllowSecondCR") VALUES
    ('CRJ189', 'Pneumonia, moderate risk', 15000, 4500, 50, 1),
    ('CRE119', 'TYPE 2 DIABETES MELLITUS', 9000, 2700, 100, 0);

UPDATE "MEDICARE.tbMedRVS" SET "DESCRIPTION" = 'APPENDECTOMY (RVS)' WHERE "NODE_KEY" = '44950';
UPDATE "MEDICARE.tbMedRVS" SET "DESCRIPTION" = 'DEBRIDEMENT, SKIN AND SUBCUTANEOUS TISSUE' WHERE "NODE_KEY" = '11012';

-- ICD codes paid by case rate: pneumonia and diabetes in force, an older
-- hypertension rate no longer in force.
INSERT INTO "MEDICARE.tbMed_MedicalCaseRates" ("ICDCode", "PackageId", "Description", "Status") VALUES
    ('J18.9', 'CRJ189', 'Pneumonia, moderate risk', '1'),
    ('E11.9', 'CRE119', 'TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS', '1'),
    ('I10', 'CRE119', 'ESSENTIAL HYPERTENSION', '0');

-- Billing has computed the insurer's benefits of the order it printed.
INSERT INTO "MEDICARE.TBMEDACTUAL" ("IDNUM", "ComputedDate") VALUES
    ('2610420', '2026-11-12 14:00:00');
