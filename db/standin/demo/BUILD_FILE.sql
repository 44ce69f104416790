-- Demo rows of BUILD_FILE: stations, rooms, doctors and the other code tables.

INSERT INTO "BUILD_FILE.tbCoStation" ("StationID", "Station", "STATUS", "Floor", "LocalNo") VALUES
    ('3MW', 'MEDICAL WARD - 3RD FLOOR', 'A', '3RD', '3301'),
    ('4SW', 'SURGICAL WARD - 4TH FLOOR', 'A', '4TH', '4401'),
    ('5PW', 'PEDIATRIC WARD - 5TH FLOOR', 'I', '5TH', '5501');

INSERT INTO "BUILD_FILE.tbCoRoomClass" ("RoomClassID", "RoomClass", "Status") VALUES
    ('A', 'PRIVATE', 'A'),
    ('B', 'SEMI-PRIVATE', 'A'),
    ('C', 'WARD', 'A'),
    ('D', 'SUITE', 'A');

INSERT INTO "BUILD_FILE.tbcoRoomStatus" ("StatusID", "Description") VALUES
    (1, 'AVAILABLE'),
    (2, 'OCCUPIED'),
    (3, 'FOR CLEANING'),
    (4, 'UNDER REPAIR'),
    (5, 'RESERVED');

INSERT INTO "BUILD_FILE.tbCoRoom" ("RoomID", "StationID", "RoomClassID", "RoomRate", "RoomInRate", "Capacity", "Accomodation", "Amenities", "RoomStatusID", "Status") VALUES
    ('301', '3MW', 'D', 6500.0, 350, 1, 'SUITE', 'AIRCON, TV, REFRIGERATOR, SOFA BED', 2, 'A'),
    ('302', '3MW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('303', '3MW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('304', '3MW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('305', '3MW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('306', '3MW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('307', '3MW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('308', '3MW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('309', '3MW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('310', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('311', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 2, 'A'),
    ('312', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('401', '4SW', 'D', 6500.0, 350, 1, 'SUITE', 'AIRCON, TV, REFRIGERATOR, SOFA BED', 2, 'A'),
    ('402', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('403', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('404', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('405', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('406', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('407', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('408', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('409', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('410', '4SW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 2, 'A'),
    ('411', '4SW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('412', '4SW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 4, 'A'),
    ('501', '5PW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 1, 'A'),
    ('502', '5PW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 1, 'A'),
    ('503', '5PW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('504', '5PW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A');

INSERT INTO "BUILD_FILE.tbCoDoctor" ("DoctorID", "LastName", "FirstName", "MiddleName", "Specialty", "LicenseNumber", "S2Number", "PHICRole", "Cellphone", "Status") VALUES
    ('D0101', 'ASHCROFT', 'MIRIAM', 'LOUISE', 'INTERNAL MEDICINE', '0081234', 'S2-10411', '1', '0917-555-0101', 'A'),
    ('D0102', 'BRANDT', 'OLIVER', 'KEITH', 'GENERAL SURGERY', '0079012', 'S2-10233', '2', '0917-555-0102', 'A'),
    ('D0103', 'CASTELLANO', 'RUTH', 'ELENA', 'CARDIOLOGY', '0085567', NULL, '1', '0917-555-0103', 'A'),
    ('D0104', 'DELACROIX', 'SIMON', 'PAUL', 'PULMONOLOGY', '0090345', NULL, '1', '0917-555-0104', 'A'),
    ('D0105', 'EASTWOOD', 'JUNE', 'MARGARET', 'NEPHROLOGY', '0077789', 'S2-10870', '1', NULL, 'A'),
    ('D0106', 'FONTAINE', 'GREGORY', 'ALAN', 'ORTHOPEDIC SURGERY', '0083401', NULL, '2', '0917-555-0106', 'A'),
    ('D0107', 'GUTHRIE', 'PAULA', 'IRENE', 'GASTROENTEROLOGY', '0088215', NULL, '1', '0917-555-0107', 'A'),
    ('D0108', 'HALVORSEN', 'ERIK', 'JOHAN', 'NEUROLOGY', '0091120', NULL, '1', NULL, 'A'),
    ('D0109', 'IBARRA', 'LUCIA', 'MARIE', 'ANESTHESIOLOGY', '0086633', 'S2-11002', '3', '0917-555-0109', 'A'),
    ('D0110', 'JESSOP', 'ROBERT', 'NEIL', 'UROLOGY', '0080098', NULL, '2', '0917-555-0110', 'A'),
    ('D0111', 'KOVAC', 'DANA', 'LYNN', 'FAMILY MEDICINE', '0093374', NULL, '1', '0917-555-0111', 'A'),
    ('D0112', 'LINDQVIST', 'PETER', 'ARNE', 'INTERNAL MEDICINE', '0095501', NULL, '1', '0917-555-0112', 'A');

INSERT INTO "BUILD_FILE.tbCoRevenueCode" ("RevenueID", "ItemName", "LocationID", "StockCardRevenueID", "Status") VALUES
    ('LB', 'LABORATORY', 'L10', NULL, 'A'),
    ('XR', 'X-RAY', 'L20', NULL, 'A'),
    ('US', 'ULTRASOUND', 'L21', NULL, 'A'),
    ('CT', 'CT-SCAN', 'L22', NULL, 'A'),
    ('MI', 'MAGNETIC RESONANCE IMAGING', 'L23', NULL, 'A'),
    ('HS', 'HEART STATION', 'L30', NULL, 'A'),
    ('NU', 'NUCLEAR MEDICINE', 'L24', NULL, 'A'),
    ('PT', 'PHYSICAL THERAPY', 'L40', NULL, 'A'),
    ('PA', 'PULMONARY', 'L41', NULL, 'A'),
    ('NE', 'NEUROLOGY', 'L42', NULL, 'A'),
    ('AU', 'AUDIOMETRY', 'L43', NULL, 'A'),
    ('WC', 'CENTRE FOR WOMEN', 'L25', NULL, 'A'),
    ('PH', 'PHARMACY', 'L01', 'PH', 'A'),
    ('CS', 'CENTRAL SUPPLY', 'L02', NULL, 'A'),
    ('EC', 'EYE CARE', 'L03', 'PH', 'A'),
    ('HC', 'EAR CARE', 'L04', 'PH', 'A'),
    ('DT', 'DIETARY', 'L50', NULL, 'A'),
    ('NS', 'NURSING SERVICES', 'L05', NULL, 'A'),
    ('OR', 'OPERATING ROOM', 'L60', NULL, 'A'),
    ('CL', 'CATHETERIZATION LABORATORY', 'L61', NULL, 'A'),
    ('OX', 'OXYGEN', 'L06', NULL, 'A'),
    ('AN', 'ANESTHESIA', NULL, NULL, 'A'),
    ('MD', 'PROFESSIONAL FEES', NULL, NULL, 'A'),
    ('ER', 'EMERGENCY ROOM', 'L07', NULL, 'A');

INSERT INTO "BUILD_FILE.tbCoHowAdmitted" ("HowAdmittedID", "Description") VALUES
    ('1', 'WALK-IN'),
    ('2', 'EMERGENCY ROOM'),
    ('3', 'REFERRED BY PHYSICIAN'),
    ('4', 'TRANSFERRED FROM OTHER HOSPITAL');

INSERT INTO "BUILD_FILE.tbCoAdmissionType" ("AdmissionTypeID", "AdmissionType", "Status") VALUES
    ('1', 'REGULAR', 'A'),
    ('2', 'EMERGENCY', 'A'),
    ('3', 'ELECTIVE SURGERY', 'A'),
    ('4', 'OBSERVATION', 'A');

INSERT INTO "BUILD_FILE.tbCoAdmPackage" ("PackageID", "Package", "Amount", "Status") VALUES
    ('PK01', 'LAPAROSCOPIC CHOLECYSTECTOMY PACKAGE', 85000.0, 'A'),
    ('PK02', 'APPENDECTOMY PACKAGE', 65000.0, 'A'),
    ('PK03', 'HERNIORRHAPHY PACKAGE', 55000.0, 'A');

INSERT INTO "BUILD_FILE.tbCoDiet" ("DietID", "Diet", "Status") VALUES
    ('D01', 'REGULAR DIET', 'A'),
    ('D02', 'SOFT DIET', 'A'),
    ('D03', 'LOW SALT, LOW FAT DIET', 'A'),
    ('D04', 'DIABETIC DIET 1800 KCAL', 'A'),
    ('D05', 'CLEAR LIQUIDS', 'A'),
    ('D06', 'NOTHING PER ORAL (NPO)', 'A'),
    ('D07', 'RENAL DIET', 'A'),
    ('D08', 'HIGH PROTEIN DIET', 'A');

INSERT INTO "BUILD_FILE.tbCoPrecautions" ("PrecautionID", "Precaution", "Color", "Status") VALUES
    ('1', 'STANDARD PRECAUTION', '&HFFFFFF', 'A'),
    ('2', 'DROPLET PRECAUTION', '&HFF0000', 'A'),
    ('3', 'CONTACT PRECAUTION', '&H00C000', 'A'),
    ('4', 'AIRBORNE PRECAUTION', '&H0000FF', 'A'),
    ('5', 'PROTECTIVE ENVIRONMENT', '&H00FFFF', 'A'),
    ('6', 'FALL RISK', '&H0080FF', 'A'),
    ('7', 'NEUTROPENIC PRECAUTION', '16744703', 'I');

INSERT INTO "BUILD_FILE.tbCoCompany" ("AccountNum", "Company", "IsHMO", "Status") VALUES
    ('C0001', 'NORTHFIELD MUTUAL HEALTH PLAN', 1, 'A'),
    ('C0002', 'RIVERSIDE MANUFACTURING CO.', 0, 'A'),
    ('C0003', 'HARBORLINE HMO', 1, 'A'),
    ('C0004', 'CITY TRANSIT AUTHORITY', 0, 'A');

INSERT INTO "BUILD_FILE.tbCoHospital" ("HospitalID", "HospitalName", "Address") VALUES
    ('H001', 'NORTHFIELD REGIONAL MEDICAL CENTER', '45 College Road, Northfield'),
    ('H002', 'LAKESIDE HEART INSTITUTE', '8 Harbor Drive, Lakeside');

-- Examination catalogues. Troponin is always STAT, fasting blood sugar and blood
-- typing always routine; blood cultures may be requested up to three sets at a time.
INSERT INTO "BUILD_FILE.tbCoLabExam" ("LabExamID", "Description", "LabSectionID", "Stat", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('L001', 'COMPLETE BLOOD COUNT', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L002', 'BLOOD TYPING WITH RH', 'BB', 'N', 0, 0, NULL, 'A'),
    ('L003', 'TROPONIN I', 'CHEM', 'Y', 0, 0, NULL, 'A'),
    ('L004', 'FASTING BLOOD SUGAR', 'CHEM', 'N', 0, 0, NULL, 'A'),
    ('L005', 'URINALYSIS', 'CM', '', 0, 0, NULL, 'A'),
    ('L006', 'BLOOD CULTURE AND SENSITIVITY', 'MICRO', NULL, 1, 1, 3, 'A'),
    ('L007', 'CAPILLARY BLOOD GLUCOSE', 'CHEM', NULL, 1, 1, NULL, 'A'),
    ('L008', 'SERUM ELECTROLYTES', 'CHEM', NULL, 0, 0, NULL, 'A');

INSERT INTO "BUILD_FILE.tbCoXrayExam" ("XrayExamID", "Description", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('X001', 'CHEST PA', 0, 0, NULL, 'A'),
    ('X002', 'ABDOMEN SUPINE AND UPRIGHT', 0, 0, NULL, 'A'),
    ('X003', 'SERIAL CHEST X-RAY, PORTABLE', 1, 1, 4, 'A');

INSERT INTO "BUILD_FILE.tbCoUltraExam" ("UltraExamID", "Description", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('U001', 'WHOLE ABDOMEN ULTRASOUND', 0, 0, NULL, 'A'),
    ('U002', 'KIDNEYS, URETERS AND BLADDER ULTRASOUND', 0, 0, NULL, 'A'),
    ('U003', 'DOPPLER STUDY, PER EXTREMITY', 1, 1, 4, 'A');

INSERT INTO "BUILD_FILE.tbCoSpecimen" ("SpecimenID", "Specimen", "Status") VALUES
    ('S01', 'WHOLE BLOOD', 'A'),
    ('S02', 'URINE', 'A'),
    ('S03', 'SERUM', 'A'),
    ('S04', 'PLASMA', 'A');

-- Blood typing needs no specimen choice; electrolytes may come from serum or plasma.
INSERT INTO "BUILD_FILE.tbCoLabExamSpecimen" ("LabExamID", "SpecimenID") VALUES
    ('L001', 'S01'),
    ('L003', 'S03'),
    ('L004', 'S03'),
    ('L005', 'S02'),
    ('L006', 'S01'),
    ('L007', 'S01'),
    ('L008', 'S03'),
    ('L008', 'S04');

-- Laboratory profiles: the chemistry panel stands for fasting blood sugar,
-- electrolytes, creatinine and BUN; the lipid profile for cholesterol and
-- triglycerides.
INSERT INTO "BUILD_FILE.tbCoLabExam" ("LabExamID", "Description", "LabSectionID", "Stat", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('L009', 'CHEMISTRY PANEL', 'CHEM', NULL, 0, 0, NULL, 'A'),
    ('L010', 'CREATININE', 'CHEM', NULL, 0, 0, NULL, 'A'),
    ('L011', 'BLOOD UREA NITROGEN', 'CHEM', NULL, 0, 0, NULL, 'A'),
    ('L012', 'LIPID PROFILE', 'CHEM', 'N', 0, 0, NULL, 'A'),
    ('L013', 'TOTAL CHOLESTEROL', 'CHEM', NULL, 0, 0, NULL, 'A'),
    ('L014', 'TRIGLYCERIDES', 'CHEM', NULL, 0, 0, NULL, 'A');

INSERT INTO "BUILD_FILE.tbCoLabExamSpecimen" ("LabExamID", "SpecimenID") VALUES
    ('L009', 'S03'),
    ('L010', 'S03'),
    ('L011', 'S03'),
    ('L012', 'S03'),
    ('L013', 'S03'),
    ('L014', 'S03');

INSERT INTO "BUILD_FILE.tbCoLabProfile" ("ProfileID", "LabExamID", "SortOrder") VALUES
    ('L009', 'L004', 1),
    ('L009', 'L008', 2),
    ('L009', 'L010', 3),
    ('L009', 'L011', 4),
    ('L012', 'L013', 1),
    ('L012', 'L014', 2);

-- Rates by room class (A private, B semi-private, C ward, D suite) and the HMO
-- price list's rates.
INSERT INTO "BUILD_FILE.tbCoRateByClass" ("RevenueID", "ItemID", "RoomClassID", "Rate", "HMORate") VALUES
    ('LB', 'L001', 'A', 420.0, 380.0),
    ('LB', 'L001', 'B', 385.0, 350.0),
    ('LB', 'L001', 'C', 350.0, 320.0),
    ('LB', 'L001', 'D', 480.0, 430.0),
    ('LB', 'L009', 'A', 1650.0, 1480.0),
    ('LB', 'L009', 'B', 1500.0, 1350.0),
    ('LB', 'L009', 'C', 1350.0, 1210.0),
    ('LB', 'L009', 'D', 1850.0, 1660.0),
    ('LB', 'L012', 'A', 980.0, 880.0),
    ('LB', 'L012', 'B', 900.0, 810.0),
    ('LB', 'L012', 'C', 820.0, 740.0),
    ('LB', 'L012', 'D', 1100.0, 990.0),
    ('XR', 'X001', 'A', 780.0, 700.0),
    ('XR', 'X001', 'B', 715.0, 640.0),
    ('XR', 'X001', 'C', 650.0, 585.0),
    ('XR', 'X001', 'D', 870.0, 780.0),
    ('US', 'U001', 'A', 2450.0, 2200.0),
    ('US', 'U001', 'B', 2250.0, 2030.0),
    ('US', 'U001', 'C', 2050.0, 1850.0),
    ('US', 'U001', 'D', 2700.0, 2430.0);

-- Doctors' fees by rate class; Dr. Ashcroft also has a bill rate of her own.
INSERT INTO "BUILD_FILE.tbCoDoctorRate" ("DoctorID", "RoomClassID", "Amount") VALUES
    ('D0101', 'A', 1500.0),
    ('D0101', 'B', 1200.0),
    ('D0101', 'C', 800.0),
    ('D0101', 'D', 2000.0),
    ('D0104', 'A', 1400.0),
    ('D0104', 'B', 1100.0),
    ('D0104', 'C', 750.0),
    ('D0104', 'D', 1900.0);

INSERT INTO "BUILD_FILE.tbCoDoctorBill" ("DoctorID", "Amount", "Status") VALUES
    ('D0101', 1800.0, 1),
    ('D0103', 0.0, 1),
    ('D0107', 1600.0, 0);

INSERT INTO "BUILD_FILE.tbCoARCode" ("RevenueID", "DepartmentID", "TransType", "ARCode") VALUES
    ('PH', 'NS', '1', '1120-PH'),
    ('PH', 'NS', '2', '1120-PH-CR'),
    ('CS', 'NS', '1', '1120-CS'),
    ('CS', 'NS', '2', '1120-CS-CR'),
    ('NS', 'ERM', '1', '1130-ER'),
    ('EM3MW', 'ERM', '1', '1130-ER-PH'),
    ('RS3MW', 'ERM', '1', '1130-ER-CS'),
    ('OX', 'ERM', '1', '1130-ER-OX'),
    ('PH', 'ICU', '3', '1140-LATE'),
    -- The medical ward's departments charged late to a discharged patient.
    ('NS', 'ICU', '3', '1140-LATE-NS'),
    ('EM3MW', 'ICU', '3', '1140-LATE-PH'),
    ('RS3MW', 'ICU', '3', '1140-LATE-CS'),
    ('OX', 'ICU', '3', '1140-LATE-OX');

-- Patient problems, offered in the order of ID; the '1' codes may be claimed
-- separately, with the charges the nurse assigns to them.
INSERT INTO "BUILD_FILE.tbPatientProblem" ("ID", "PPCODE", "DESCRIPTION", "AllowSeparateClaim") VALUES
    (3, 'PP01', 'DIABETIC FOOT INFECTION', '1'),
    (1, 'PP02', 'ESSENTIAL HYPERTENSION', '0'),
    (4, 'PP03', 'CHRONIC KIDNEY DISEASE ON DIALYSIS', '1'),
    (2, 'PP04', 'COMMUNITY-ACQUIRED PNEUMONIA', '0'),
    (5, 'PP05', 'COVID-19, CONFIRMED', '1'),
    (6, 'PP06', 'URINARY TRACT INFECTION', '0');

-- More receiving hospitals for transfers: two begin with NORTHFIELD, one name
-- carries an apostrophe.
INSERT INTO "BUILD_FILE.tbCoHospital" ("HospitalID", "HospitalName", "Address") VALUES
    ('H003', 'NORTHFIELD CHILDREN''S HOSPITAL', '12 Elm Street, Northfield'),
    ('H004', 'ST. BRIGID''S PROVINCIAL HOSPITAL', 'Provincial Road, San Isidro'),
    ('H005', 'RIVERBEND DISTRICT HOSPITAL', '3 Mill Lane, Riverbend'),
    ('H006', 'EASTGATE ORTHOPEDIC CENTER', '210 Eastgate Avenue, Lakeside');

INSERT INTO "BUILD_FILE.tbCoVessel" ("VesselCode", "VesselName") VALUES
    ('V001', 'MV OCEAN PEARL'),
    ('V002', 'MV OCEAN STAR'),
    ('V003', 'MT NORTHERN SPIRIT'),
    ('V004', 'MV CORAL BAY');

INSERT INTO "BUILD_FILE.tbCoDietRemarks" ("Code", "Remarks", "Status") VALUES
    ('R01', 'LOW SALT', 'A'),
    ('R02', 'LOW FAT', 'A'),
    ('R03', 'LOW PURINE', 'A'),
    ('R04', 'NO PORK', 'A'),
    ('R05', 'SOFT FOODS ONLY', 'A'),
    ('R06', 'NOTHING BY MOUTH AFTER MIDNIGHT', 'A'),
    ('R07', 'PATIENT''S OWN FOOD ALLOWED', 'A'),
    ('R08', 'SMALL FREQUENT FEEDINGS', 'I');

-- The laboratory's section codes are three letters at most, as the request tab's
-- exam lists place them (the exam code follows the section).
UPDATE "BUILD_FILE.tbCoLabExam" SET "LabSectionID" = 'CHE' WHERE "LabSectionID" = 'CHEM';

-- The rest of the laboratory's catalogue: hematology (HEM), clinical microscopy (CM),
-- chemistry (CHE), immunology and serology (IMM, SER), microbiology (MICRO) and the
-- blood bank (BB). Three more profiles: liver function tests, thyroid panel and the
-- coagulation profile. Bleeding and clotting times and the VDRL are no longer done.
INSERT INTO "BUILD_FILE.tbCoLabExam" ("LabExamID", "Description", "LabSectionID", "Stat", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('L015', 'PROTHROMBIN TIME', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L016', 'ACTIVATED PARTIAL THROMBOPLASTIN TIME', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L017', 'PLATELET COUNT', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L018', 'ERYTHROCYTE SEDIMENTATION RATE', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L019', 'PERIPHERAL BLOOD SMEAR', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L020', 'STOOL EXAMINATION', 'CM', NULL, 0, 0, NULL, 'A'),
    ('L021', 'RETICULOCYTE COUNT', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L022', 'HEMOGLOBIN AND HEMATOCRIT', 'HEM', NULL, 1, 1, 4, 'A'),
    ('L023', 'FECAL OCCULT BLOOD TEST', 'CM', NULL, 0, 0, NULL, 'A'),
    ('L024', 'PREGNANCY TEST, URINE', 'CM', NULL, 0, 0, NULL, 'A'),
    ('L025', 'SGOT (AST)', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L026', 'SGPT (ALT)', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L027', 'ALKALINE PHOSPHATASE', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L028', 'TOTAL AND DIRECT BILIRUBIN', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L029', 'URIC ACID', 'CHE', 'N', 0, 0, NULL, 'A'),
    ('L030', 'GLYCOSYLATED HEMOGLOBIN (HBA1C)', 'CHE', 'N', 0, 0, NULL, 'A'),
    ('L031', 'SERUM MAGNESIUM', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L032', 'IONIZED CALCIUM', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L033', 'SERUM AMYLASE', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L034', 'SERUM LIPASE', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L035', 'ARTERIAL BLOOD GAS ANALYSIS', 'CHE', 'Y', 1, 1, 6, 'A'),
    ('L036', 'LIVER FUNCTION TESTS', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L037', 'SERUM ALBUMIN', 'CHE', NULL, 0, 0, NULL, 'A'),
    ('L038', 'THYROID STIMULATING HORMONE (TSH)', 'IMM', NULL, 0, 0, NULL, 'A'),
    ('L039', 'FREE T4', 'IMM', NULL, 0, 0, NULL, 'A'),
    ('L040', 'FREE T3', 'IMM', NULL, 0, 0, NULL, 'A'),
    ('L041', 'THYROID PANEL', 'IMM', NULL, 0, 0, NULL, 'A'),
    ('L042', 'HEPATITIS B SURFACE ANTIGEN (HBSAG)', 'SER', NULL, 0, 0, NULL, 'A'),
    ('L043', 'DENGUE NS1 ANTIGEN', 'SER', NULL, 0, 0, NULL, 'A'),
    ('L044', 'C-REACTIVE PROTEIN, QUANTITATIVE', 'SER', NULL, 0, 0, NULL, 'A'),
    ('L045', 'PROCALCITONIN', 'IMM', NULL, 0, 0, NULL, 'A'),
    ('L046', 'URINE CULTURE AND SENSITIVITY', 'MICRO', NULL, 0, 0, NULL, 'A'),
    ('L047', 'GRAM STAIN', 'MICRO', NULL, 0, 0, NULL, 'A'),
    ('L048', 'SPUTUM AFB SMEAR, THREE SPECIMENS', 'MICRO', NULL, 0, 0, NULL, 'A'),
    ('L049', 'CROSSMATCHING, PER UNIT', 'BB', NULL, 1, 1, 4, 'A'),
    ('L050', 'DIRECT ANTIGLOBULIN (COOMBS) TEST', 'BB', NULL, 0, 0, NULL, 'A'),
    ('L051', 'COAGULATION PROFILE', 'HEM', NULL, 0, 0, NULL, 'A'),
    ('L052', 'BLEEDING TIME', 'HEM', NULL, 0, 0, NULL, 'I'),
    ('L053', 'CLOTTING TIME', 'HEM', NULL, 0, 0, NULL, 'I'),
    ('L054', 'VDRL', 'SER', NULL, 0, 0, NULL, 'I'),
    ('L055', 'ANTINUCLEAR ANTIBODY BY INDIRECT IMMUNOFLUORESCENCE ASSAY', 'IMM', NULL, 0, 0, NULL, 'A');

INSERT INTO "BUILD_FILE.tbCoLabExamSpecimen" ("LabExamID", "SpecimenID")
    SELECT "LabExamID", CASE "LabSectionID" WHEN 'HEM' THEN 'S01' WHEN 'BB' THEN 'S01' WHEN 'CM' THEN 'S02'
                                            WHEN 'MICRO' THEN 'S02' ELSE 'S03' END
    FROM "BUILD_FILE.tbCoLabExam" WHERE "LabExamID" BETWEEN 'L015' AND 'L055';

INSERT INTO "BUILD_FILE.tbCoLabProfile" ("ProfileID", "LabExamID", "SortOrder") VALUES
    ('L036', 'L025', 1),
    ('L036', 'L026', 2),
    ('L036', 'L027', 3),
    ('L036', 'L028', 4),
    ('L036', 'L037', 5),
    ('L041', 'L038', 1),
    ('L041', 'L039', 2),
    ('L041', 'L040', 3),
    ('L051', 'L015', 1),
    ('L051', 'L016', 2),
    ('L051', 'L017', 3);

-- The rest of the x-ray catalogue; the babygram and the plain tomography are no
-- longer done.
INSERT INTO "BUILD_FILE.tbCoXrayExam" ("XrayExamID", "Description", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('X004', 'CHEST LATERAL', 0, 0, NULL, 'A'),
    ('X005', 'CHEST APICOLORDOTIC VIEW', 0, 0, NULL, 'A'),
    ('X006', 'KIDNEYS, URETERS AND BLADDER (KUB)', 0, 0, NULL, 'A'),
    ('X007', 'SKULL AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X008', 'PARANASAL SINUSES SERIES', 0, 0, NULL, 'A'),
    ('X009', 'CERVICAL SPINE AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X010', 'THORACIC SPINE AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X011', 'LUMBOSACRAL SPINE AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X012', 'PELVIS AP', 0, 0, NULL, 'A'),
    ('X013', 'HIP AP AND FROG LEG', 0, 0, NULL, 'A'),
    ('X014', 'SHOULDER AP AND AXIAL', 0, 0, NULL, 'A'),
    ('X015', 'HUMERUS AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X016', 'ELBOW AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X017', 'FOREARM AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X018', 'WRIST AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X019', 'HAND AP AND OBLIQUE', 0, 0, NULL, 'A'),
    ('X020', 'FEMUR AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X021', 'KNEE AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X022', 'LEG (TIBIA AND FIBULA) AP AND LATERAL', 0, 0, NULL, 'A'),
    ('X023', 'ANKLE AP, LATERAL AND MORTISE', 0, 0, NULL, 'A'),
    ('X024', 'FOOT AP AND OBLIQUE', 0, 0, NULL, 'A'),
    ('X025', 'ESOPHAGOGRAM (BARIUM SWALLOW)', 0, 0, NULL, 'A'),
    ('X026', 'INTRAVENOUS PYELOGRAPHY', 0, 0, NULL, 'A'),
    ('X027', 'MANDIBLE SERIES', 0, 0, NULL, 'A'),
    ('X028', 'NASAL BONE LATERAL', 0, 0, NULL, 'A'),
    ('X029', 'BABYGRAM', 0, 0, NULL, 'I'),
    ('X030', 'PLAIN TOMOGRAPHY', 0, 0, NULL, 'I');

-- The rest of the ultrasound catalogue; the cranial ultrasound is no longer done.
INSERT INTO "BUILD_FILE.tbCoUltraExam" ("UltraExamID", "Description", "IsProcedure", "OpenQuantity", "MaxQty", "Status") VALUES
    ('U004', 'UPPER ABDOMEN ULTRASOUND', 0, 0, NULL, 'A'),
    ('U005', 'HEPATOBILIARY TREE ULTRASOUND', 0, 0, NULL, 'A'),
    ('U006', 'PELVIC ULTRASOUND', 0, 0, NULL, 'A'),
    ('U007', 'TRANSVAGINAL ULTRASOUND', 0, 0, NULL, 'A'),
    ('U008', 'OBSTETRIC ULTRASOUND WITH BIOPHYSICAL PROFILE', 0, 0, NULL, 'A'),
    ('U009', 'THYROID ULTRASOUND', 0, 0, NULL, 'A'),
    ('U010', 'NECK ULTRASOUND', 0, 0, NULL, 'A'),
    ('U011', 'BREAST ULTRASOUND, BOTH', 0, 0, NULL, 'A'),
    ('U012', 'SCROTAL ULTRASOUND', 0, 0, NULL, 'A'),
    ('U013', 'PROSTATE ULTRASOUND, TRANSRECTAL', 0, 0, NULL, 'A'),
    ('U014', 'APPENDIX ULTRASOUND', 0, 0, NULL, 'A'),
    ('U015', 'CHEST ULTRASOUND WITH PLEURAL MARKING', 0, 0, NULL, 'A'),
    ('U016', 'SOFT TISSUE ULTRASOUND', 0, 0, NULL, 'A'),
    ('U017', 'CAROTID DUPLEX SCAN', 0, 0, NULL, 'A'),
    ('U018', 'VENOUS DUPLEX SCAN, LOWER EXTREMITY', 1, 1, 2, 'A'),
    ('U019', 'ARTERIAL DUPLEX SCAN, LOWER EXTREMITY', 1, 1, 2, 'A'),
    ('U020', 'RENAL ARTERY DUPLEX SCAN', 0, 0, NULL, 'A'),
    ('U021', 'ULTRASOUND-GUIDED THORACENTESIS', 0, 0, NULL, 'A'),
    ('U022', 'CRANIAL ULTRASOUND', 0, 0, NULL, 'I');

-- The catalogues of the other departments that take requests.
INSERT INTO "BUILD_FILE.tbCoCTExam" ("CTExamID", "Description", "Status") VALUES
    ('C001', 'CT SCAN OF THE HEAD, PLAIN', 'A'),
    ('C002', 'CT SCAN OF THE HEAD, WITH CONTRAST', 'A'),
    ('C003', 'CT SCAN OF THE HEAD, PLAIN AND WITH CONTRAST', 'A'),
    ('C004', 'CT SCAN OF THE CHEST, PLAIN', 'A'),
    ('C005', 'CT SCAN OF THE CHEST, WITH CONTRAST', 'A'),
    ('C006', 'CT PULMONARY ANGIOGRAPHY', 'A'),
    ('C007', 'CT SCAN OF THE WHOLE ABDOMEN, PLAIN', 'A'),
    ('C008', 'CT SCAN OF THE WHOLE ABDOMEN, TRIPLE PHASE', 'A'),
    ('C009', 'CT STONOGRAM', 'A'),
    ('C010', 'CT UROGRAPHY', 'A'),
    ('C011', 'CT SCAN OF THE PARANASAL SINUSES', 'A'),
    ('C012', 'CT SCAN OF THE TEMPORAL BONES', 'A'),
    ('C013', 'CT SCAN OF THE NECK, WITH CONTRAST', 'A'),
    ('C014', 'CT SCAN OF THE CERVICAL SPINE', 'A'),
    ('C015', 'CT SCAN OF THE LUMBOSACRAL SPINE', 'A'),
    ('C016', 'CT SCAN OF THE PELVIS, WITH CONTRAST', 'A'),
    ('C017', 'CT ANGIOGRAPHY OF THE LOWER EXTREMITIES', 'A'),
    ('C018', 'CT CORONARY CALCIUM SCORING', 'A'),
    ('C019', 'CT-GUIDED BIOPSY', 'A'),
    ('C020', 'CT SCAN OF THE ORBITS', 'I');

INSERT INTO "BUILD_FILE.tbCoHSExam" ("HSExamID", "Description", "Status") VALUES
    ('H001', 'ELECTROCARDIOGRAM, 12 LEADS', 'A'),
    ('H002', '2D ECHOCARDIOGRAPHY WITH DOPPLER', 'A'),
    ('H003', 'TREADMILL STRESS TEST', 'A'),
    ('H004', 'STRESS ECHOCARDIOGRAPHY', 'A'),
    ('H005', 'TRANSESOPHAGEAL ECHOCARDIOGRAPHY', 'A'),
    ('H006', '24-HOUR HOLTER MONITORING', 'A'),
    ('H007', 'AMBULATORY BLOOD PRESSURE MONITORING', 'A'),
    ('H008', 'RHYTHM STRIP', 'A'),
    ('H009', 'PEDIATRIC 2D ECHOCARDIOGRAPHY', 'A'),
    ('H010', 'DOBUTAMINE STRESS ECHOCARDIOGRAPHY', 'A'),
    ('H011', 'TILT TABLE TEST', 'A'),
    ('H012', 'PACEMAKER INTERROGATION', 'A'),
    ('H013', 'VECTORCARDIOGRAPHY', 'I');

INSERT INTO "BUILD_FILE.tbCoNucExam" ("NucExamID", "Description", "Status") VALUES
    ('N001', 'WHOLE BODY BONE SCAN', 'A'),
    ('N002', 'THYROID SCAN', 'A'),
    ('N003', 'THYROID UPTAKE, 24 HOURS', 'A'),
    ('N004', 'RENAL SCAN (DTPA)', 'A'),
    ('N005', 'RENAL CORTICAL SCAN (DMSA)', 'A'),
    ('N006', 'HEPATOBILIARY SCAN (HIDA)', 'A'),
    ('N007', 'MYOCARDIAL PERFUSION SCAN', 'A'),
    ('N008', 'LUNG PERFUSION SCAN', 'A'),
    ('N009', 'GASTROINTESTINAL BLEEDING SCAN', 'A'),
    ('N010', 'PARATHYROID SCAN', 'A'),
    ('N011', 'RADIOACTIVE IODINE THERAPY', 'A'),
    ('N012', 'GALLIUM SCAN', 'I');

INSERT INTO "BUILD_FILE.tbCoPTExam" ("PTExamID", "Description", "Status") VALUES
    ('P001', 'PHYSICAL THERAPY EVALUATION', 'A'),
    ('P002', 'THERAPEUTIC ULTRASOUND', 'A'),
    ('P003', 'TRANSCUTANEOUS ELECTRICAL NERVE STIMULATION', 'A'),
    ('P004', 'HOT MOIST PACK', 'A'),
    ('P005', 'CRYOTHERAPY', 'A'),
    ('P006', 'CHEST PHYSIOTHERAPY', 'A'),
    ('P007', 'THERAPEUTIC EXERCISES', 'A'),
    ('P008', 'GAIT TRAINING', 'A'),
    ('P009', 'BED MOBILITY AND TRANSFER TRAINING', 'A'),
    ('P010', 'CERVICAL TRACTION', 'A'),
    ('P011', 'LUMBAR TRACTION', 'A'),
    ('P012', 'OCCUPATIONAL THERAPY SESSION', 'A'),
    ('P013', 'SPEECH THERAPY SESSION', 'A'),
    ('P014', 'SHORTWAVE DIATHERMY', 'I'),
    ('P015', 'PARAFFIN BATH', 'I');

INSERT INTO "BUILD_FILE.tbCoRTSExam" ("RTSExamID", "Description", "Status") VALUES
    ('R001', 'NEBULIZATION', 'A'),
    ('R002', 'SPIROMETRY, PRE AND POST BRONCHODILATOR', 'A'),
    ('R003', 'PULSE OXIMETRY MONITORING, PER DAY', 'A'),
    ('R004', 'INCENTIVE SPIROMETRY TEACHING', 'A'),
    ('R005', 'ARTERIAL BLOOD GAS SAMPLING', 'A'),
    ('R006', 'NON-INVASIVE VENTILATION SET-UP', 'A'),
    ('R007', 'MECHANICAL VENTILATOR, PER DAY', 'A'),
    ('R008', 'OXYGEN THERAPY SET-UP', 'A'),
    ('R009', 'CHEST PERCUSSION AND POSTURAL DRAINAGE', 'A'),
    ('R010', 'TRACHEOSTOMY CARE', 'A'),
    ('R011', 'SPUTUM INDUCTION', 'A'),
    ('R012', 'PEAK FLOW MEASUREMENT', 'I');

INSERT INTO "BUILD_FILE.tbCoAudioExam" ("AudioExamID", "Description", "Status") VALUES
    ('A001', 'PURE TONE AUDIOMETRY', 'A'),
    ('A002', 'SPEECH AUDIOMETRY', 'A'),
    ('A003', 'TYMPANOMETRY', 'A'),
    ('A004', 'OTOACOUSTIC EMISSIONS (NEWBORN HEARING SCREENING)', 'A'),
    ('A005', 'BRAINSTEM EVOKED RESPONSE AUDIOMETRY', 'A'),
    ('A006', 'ACOUSTIC REFLEX TEST', 'A'),
    ('A007', 'HEARING AID EVALUATION', 'A'),
    ('A008', 'ELECTRONYSTAGMOGRAPHY', 'I');

INSERT INTO "BUILD_FILE.tbCoNeuroExam" ("NeuroExamID", "Description", "Status") VALUES
    ('E001', 'ELECTROENCEPHALOGRAPHY, ROUTINE', 'A'),
    ('E002', 'ELECTROENCEPHALOGRAPHY, SLEEP DEPRIVED', 'A'),
    ('E003', 'VIDEO EEG MONITORING, PER DAY', 'A'),
    ('E004', 'NERVE CONDUCTION VELOCITY, UPPER EXTREMITIES', 'A'),
    ('E005', 'NERVE CONDUCTION VELOCITY, LOWER EXTREMITIES', 'A'),
    ('E006', 'ELECTROMYOGRAPHY', 'A'),
    ('E007', 'VISUAL EVOKED POTENTIALS', 'A'),
    ('E008', 'SOMATOSENSORY EVOKED POTENTIALS', 'A'),
    ('E009', 'TRANSCRANIAL DOPPLER', 'I');

-- The diets' own remarks.
UPDATE "BUILD_FILE.tbCoDiet" SET "Remarks" = 'NO ADDED SALT; TRIM VISIBLE FAT' WHERE "DietID" = 'D03';
UPDATE "BUILD_FILE.tbCoDiet" SET "Remarks" = 'NO SWEETS; BEDTIME SNACK AT 9 PM' WHERE "DietID" = 'D04';
UPDATE "BUILD_FILE.tbCoDiet" SET "Remarks" = 'NO RED OR PURPLE LIQUIDS' WHERE "DietID" = 'D05';
UPDATE "BUILD_FILE.tbCoDiet" SET "Remarks" = 'FLUIDS 1 L A DAY; FRUITS FROM THE DIETITIAN''S LIST ONLY' WHERE "DietID" = 'D07';

INSERT INTO "BUILD_FILE.tbICDDiagMain" ("Code", "Description") VALUES
    ('E11.9', 'TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS'),
    ('I10', 'ESSENTIAL (PRIMARY) HYPERTENSION'),
    ('J18.9', 'PNEUMONIA, UNSPECIFIED ORGANISM'),
    ('K80.20', 'CALCULUS OF GALLBLADDER WITHOUT CHOLECYSTITIS WITHOUT OBSTRUCTION'),
    ('K35.80', 'UNSPECIFIED ACUTE APPENDICITIS'),
    ('N20.1', 'CALCULUS OF URETER'),
    ('N40.0', 'BENIGN PROSTATIC HYPERPLASIA WITHOUT LOWER URINARY TRACT SYMPTOMS');

-- Adding exams from the common lists and the department entry buttons.
-- The prices of the other common exams: the ward's rate, with the private room
-- at +20 %, the semi-private at +10 % and the suite at +35 %; the HMO price list
-- pays 90 % of each.
INSERT OR IGNORE INTO "BUILD_FILE.tbCoRateByClass" ("RevenueID", "ItemID", "RoomClassID", "Rate", "HMORate")
    SELECT w."RevenueID", w."ItemID", c."RoomClassID", round(w."Rate" * c."Factor", 0), round(w."Rate" * c."Factor" * 0.9, 0)
    FROM (SELECT 'LB' AS "RevenueID", 'L002' AS "ItemID", 280.0 AS "Rate"
          UNION ALL SELECT 'LB', 'L003', 1450.0 UNION ALL SELECT 'LB', 'L004', 190.0
          UNION ALL SELECT 'LB', 'L005', 160.0 UNION ALL SELECT 'LB', 'L008', 720.0
          UNION ALL SELECT 'LB', 'L010', 240.0 UNION ALL SELECT 'LB', 'L011', 230.0
          UNION ALL SELECT 'LB', 'L015', 480.0 UNION ALL SELECT 'LB', 'L016', 560.0
          UNION ALL SELECT 'LB', 'L017', 180.0 UNION ALL SELECT 'LB', 'L020', 150.0
          UNION ALL SELECT 'LB', 'L022', 170.0 UNION ALL SELECT 'LB', 'L030', 950.0
          UNION ALL SELECT 'LB', 'L035', 1650.0 UNION ALL SELECT 'LB', 'L036', 1900.0
          UNION ALL SELECT 'LB', 'L041', 2400.0 UNION ALL SELECT 'LB', 'L044', 780.0
          UNION ALL SELECT 'LB', 'L051', 1100.0
          UNION ALL SELECT 'XR', 'X002', 820.0 UNION ALL SELECT 'XR', 'X003', 950.0
          UNION ALL SELECT 'XR', 'X004', 600.0 UNION ALL SELECT 'XR', 'X006', 700.0
          UNION ALL SELECT 'XR', 'X009', 750.0 UNION ALL SELECT 'XR', 'X011', 800.0
          UNION ALL SELECT 'XR', 'X012', 650.0 UNION ALL SELECT 'XR', 'X021', 700.0
          UNION ALL SELECT 'US', 'U002', 1950.0 UNION ALL SELECT 'US', 'U004', 1650.0
          UNION ALL SELECT 'US', 'U005', 1550.0 UNION ALL SELECT 'US', 'U006', 1500.0
          UNION ALL SELECT 'US', 'U008', 2100.0 UNION ALL SELECT 'US', 'U009', 1450.0
          UNION ALL SELECT 'US', 'U018', 3200.0) w
    CROSS JOIN (SELECT 'A' AS "RoomClassID", 1.2 AS "Factor" UNION ALL SELECT 'B', 1.1
                UNION ALL SELECT 'C', 1.0 UNION ALL SELECT 'D', 1.35) c;

-- What a cash-basis patient may still be requested where the hospital
-- restricts per exam: the basic blood and urine tests, the bedside glucose,
-- the chest x-ray and the whole-abdomen ultrasound.
UPDATE "BUILD_FILE.tbCoLabExam" SET "Unrestricted" = '1' WHERE "LabExamID" IN ('L001', 'L005', 'L007');
UPDATE "BUILD_FILE.tbCoXrayExam" SET "Unrestricted" = '1' WHERE "XrayExamID" = 'X001';
UPDATE "BUILD_FILE.tbCoUltraExam" SET "Unrestricted" = '1' WHERE "UltraExamID" = 'U001';

-- ---- The operation-schedule request: the operating room's procedures.
INSERT INTO "BUILD_FILE.tbCoOtherRevenue" ("OtherRevenueID", "OtherRevenue", "SectionID", "Status") VALUES
    ('OR001', 'APPENDECTOMY', 'OR', 'A'),
    ('OR002', 'CHOLECYSTECTOMY, LAPAROSCOPIC', 'OR', 'A'),
    ('OR003', 'HERNIORRHAPHY, INGUINAL', 'OR', 'A'),
    ('OR004', 'TOTAL KNEE REPLACEMENT', 'OR', 'A'),
    ('OR005', 'OPEN REDUCTION, INTERNAL FIXATION, FEMUR', 'OR', 'A'),
    ('OR006', 'THYROIDECTOMY', 'OR', 'A'),
    ('OR007', 'TRANSURETHRAL RESECTION OF PROSTATE', 'OR', 'A'),
    ('OR008', 'EXCISION OF SKIN MASS', 'OR', 'A'),
    ('OR009', 'CAESAREAN SECTION', 'OR', 'I'),
    ('PT001', 'GAIT TRAINING', 'PT', 'A');

-- ---- The side menu's commands: the clinical departments that assess.
INSERT INTO "BUILD_FILE.tbCoClinicalDepartment" ("RevenueID", "Status") VALUES
    ('OR', 'A'),
    ('ER', 'A'),
    ('CL', 'A'),
    ('AN', 'I');

-- ---- The station's stock locations and station reports: the nurse-station
-- medicines (EM) and supplies (RS) kept on the wards, and the ward stock of
-- each station.
INSERT INTO "BUILD_FILE.tbCoRevenueCode" ("RevenueID", "ItemName", "LocationID", "StockCardRevenueID", "StationID", "Status", "RecordStatus", "NurseActive") VALUES
    ('EM', 'NURSE STATION MEDICINES', 'L05', 'PH', NULL, 'A', 'A', 'N'),
    ('RS', 'NURSE STATION SUPPLIES', 'L06', NULL, NULL, 'A', 'A', 'N'),
    ('EM3MW', 'MEDICAL WARD MEDICINES', 'L11', 'PH', '3MW', 'A', 'A', 'Y'),
    ('RS3MW', 'MEDICAL WARD SUPPLIES', 'L12', NULL, '3MW', 'A', 'A', 'Y'),
    ('EM4SW', 'SURGICAL WARD MEDICINES', 'L13', 'PH', '4SW', 'A', 'A', 'Y'),
    ('RS4SW', 'SURGICAL WARD SUPPLIES', 'L14', NULL, '4SW', 'A', 'I', 'Y');

-- ---- The patient's doctors and the discharge-order notice: the doctors'
-- mobile numbers as the message gateway takes them (eleven digits).
UPDATE "BUILD_FILE.tbCoDoctor" SET "Cellphone" = replace("Cellphone", '-', '') WHERE "Cellphone" IS NOT NULL;

-- ---- Posting charges: the nursing services and oxygen the wards charge, and
-- the heart station's rates, by rate letter. Nursing procedures of the
-- operating room keep their own sections. Oxygen read from a tank's gauge is
-- priced per 100 PSI, as the hospital charges it (a 200 PSI reading is two
-- units); a closed tank's pipe-in oxygen per started hour.
INSERT INTO "BUILD_FILE.tbCoOtherRevenue" ("OtherRevenueID", "OtherRevenue", "SectionID", "Status", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH", "RateI", "FixRate", "Unrestricted") VALUES
    ('NS-DRESS', 'WOUND DRESSING, SIMPLE', 'NS', 'A', 450.0, 400.0, 350.0, 500.0, 380.0, 300.0, 320.0, 420.0, 600.0, 'Y', '1'),
    ('NS-NEB', 'NEBULIZATION', 'NS', 'A', 180.0, 160.0, 150.0, 200.0, 155.0, 120.0, 140.0, 170.0, 250.0, 'Y', '0'),
    ('NS-CBG', 'CAPILLARY BLOOD GLUCOSE', 'NS', 'A', 120.0, 110.0, 100.0, 130.0, 105.0, 90.0, 95.0, 115.0, 150.0, 'Y', '1'),
    ('NS-IVINS', 'IV INSERTION', 'NS', 'A', 350.0, 320.0, 300.0, 380.0, 310.0, 250.0, 280.0, 340.0, 450.0, 'Y', '0'),
    ('NS-SPEC', 'SPECIAL NURSING CARE', 'NS', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N', '0'),
    ('NS-OLD', 'BED BATH (DISCONTINUED)', 'NS', 'I', 100.0, 100.0, 100.0, 100.0, 100.0, 100.0, 100.0, 100.0, 100.0, 'Y', '0'),
    ('OX-TANK', 'OXYGEN TANK', 'OX', 'A', 1500.0, 1450.0, 1400.0, 1600.0, 1420.0, 1300.0, 1350.0, 1480.0, 1800.0, 'Y', '0'),
    ('OX-PIPE', 'PIPE-IN OXYGEN', 'OX', 'A', 250.0, 250.0, 250.0, 250.0, 250.0, 250.0, 250.0, 250.0, 300.0, 'N', '0');

UPDATE "BUILD_FILE.tbCoOtherRevenue" SET "RateA" = 18000.0, "RateB" = 16500.0, "RateC" = 15000.0, "RateD" = 20000.0,
    "RateE" = 15500.0, "RateF" = 12000.0, "RateG" = 14000.0, "RateH" = 17000.0, "RateI" = 24000.0, "FixRate" = 'Y'
WHERE "SectionID" = 'OR';

UPDATE "BUILD_FILE.tbCoHSExam" SET "RateA" = 950.0, "RateB" = 900.0, "RateC" = 850.5, "RateD" = 1000.0, "RateE" = 870.0,
    "RateF" = 700.0, "RateG" = 800.0, "RateH" = 920.0, "RateI" = 1200.0, "FixRate" = 'Y'
WHERE "HSExamID" IN ('H001', 'H008');
UPDATE "BUILD_FILE.tbCoHSExam" SET "RateA" = 3800.0, "RateB" = 3600.0, "RateC" = 3400.0, "RateD" = 4000.0, "RateE" = 3500.0,
    "RateF" = 3000.0, "RateG" = 3200.0, "RateH" = 3700.0, "RateI" = 4500.0, "FixRate" = 'N'
WHERE "HSExamID" NOT IN ('H001', 'H008');

INSERT INTO "BUILD_FILE.tbCoDosage" ("DosageID", "Dosage", "Frequency", "Status") VALUES
    ('OD', 'ONCE A DAY', 1, 'A'),
    ('BID', 'TWICE A DAY', 2, 'A'),
    ('TID', 'THREE TIMES A DAY', 3, 'A'),
    ('QID', 'FOUR TIMES A DAY', 4, 'A'),
    ('Q4', 'EVERY 4 HOURS', 6, 'A'),
    ('PRN', 'AS NEEDED', 1, 'A'),
    ('Q6OLD', 'EVERY 6 HOURS (OLD CODE)', 4, 'I');
-- ---- The radiologists who read the imaging results from outside the
-- hospital (not on its roster of active doctors), and the form the
-- obstetric ultrasound is written on.
INSERT INTO "BUILD_FILE.tbCoDoctor" ("DoctorID", "LastName", "FirstName", "MiddleName", "Specialty", "LicenseNumber", "S2Number", "PHICRole", "Cellphone", "Status") VALUES
    ('D0120', 'NAKAMURA', 'HELEN', 'GRACE', 'RADIOLOGY', '0092201', NULL, NULL, NULL, 'I'),
    ('D0121', 'OSTROWSKI', 'PETER', NULL, 'RADIOLOGY', '0092288', NULL, NULL, NULL, 'I');
UPDATE "BUILD_FILE.tbCoUltraExam" SET "FormType" = 'K' WHERE "UltraExamID" = 'U002';

-- Typing exams by code into the department entry form: the catalogues'
-- rates by letter agree with the rates by room class (A to D), the special
-- rate letters E to G take the ward's rate, and RateH is the HMO price list's
-- ward rate.
UPDATE "BUILD_FILE.tbCoLabExam" SET
    "RateA" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'A'),
    "RateB" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'B'),
    "RateC" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'C'),
    "RateD" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'D'),
    "RateE" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'C'),
    "RateF" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'C'),
    "RateG" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'C'),
    "RateH" = (SELECT r."HMORate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'LB' AND r."ItemID" = "BUILD_FILE.tbCoLabExam"."LabExamID" AND r."RoomClassID" = 'C');
UPDATE "BUILD_FILE.tbCoXrayExam" SET
    "RateA" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'A'),
    "RateB" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'B'),
    "RateC" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'C'),
    "RateD" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'D'),
    "RateE" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'C'),
    "RateF" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'C'),
    "RateG" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'C'),
    "RateH" = (SELECT r."HMORate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'XR' AND r."ItemID" = "BUILD_FILE.tbCoXrayExam"."XrayExamID" AND r."RoomClassID" = 'C');
UPDATE "BUILD_FILE.tbCoUltraExam" SET
    "RateA" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'A'),
    "RateB" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'B'),
    "RateC" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'C'),
    "RateD" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'D'),
    "RateE" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'C'),
    "RateF" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'C'),
    "RateG" = (SELECT r."Rate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'C'),
    "RateH" = (SELECT r."HMORate" FROM "BUILD_FILE.tbCoRateByClass" r WHERE r."RevenueID" = 'US' AND r."ItemID" = "BUILD_FILE.tbCoUltraExam"."UltraExamID" AND r."RoomClassID" = 'C');
-- ---- Posting charges: what the doctors' bill rates are for, and a second
-- fee to choose from.
UPDATE "BUILD_FILE.tbCoDoctorBill" SET "Description" = 'PROFESSIONAL FEE' WHERE "DoctorID" = 'D0101';
INSERT INTO "BUILD_FILE.tbCoDoctorBill" ("DoctorID", "Amount", "Status", "Description") VALUES
    ('D0101', 2500.0, 1, 'PROFESSIONAL FEE, ICU VISIT');
-- The fees' codes; Dr. Eastwood bills one fee, Dr. Ashcroft two (and one
-- inactive), the other doctors none: they are charged by room class.
UPDATE "BUILD_FILE.tbCoDoctorBill" SET "FeeID" = 'PF-' || "DoctorID" || '-' || CAST(CAST("Amount" AS INTEGER) AS TEXT);
INSERT INTO "BUILD_FILE.tbCoDoctorBill" ("DoctorID", "Amount", "Status", "Description", "FeeID") VALUES
    ('D0105', 1500.0, 1, 'NEPHROLOGY CONSULTATION', 'PF-D0105-1500'),
    ('D0101', 3000.0, 0, 'PROFESSIONAL FEE, OLD RATE', 'PF-D0101-3000');
-- The wards' services, oxygen, heart-station exams and operating-room
-- procedures are priced from their code tables, not drawn from a stock room:
-- their departments have no stock location.
UPDATE "BUILD_FILE.tbCoRevenueCode" SET "LocationID" = NULL WHERE "RevenueID" IN ('NS', 'OX', 'HS', 'OR');
-- The accounts-receivable codes of the wards' charges: posted ('1') and
-- revoked ('2').
INSERT INTO "BUILD_FILE.tbCoARCode" ("RevenueID", "DepartmentID", "TransType", "ARCode")
    SELECT r."RevenueID", s."StationID", t."TransType",
           CASE t."TransType" WHEN '1' THEN '1150-' || r."RevenueID" ELSE '1150-' || r."RevenueID" || '-CR' END
    FROM (SELECT 'NS' AS "RevenueID" UNION ALL SELECT 'OX' UNION ALL SELECT 'HS' UNION ALL SELECT 'MD'
          UNION ALL SELECT 'AN' UNION ALL SELECT 'OR' UNION ALL SELECT 'PH' UNION ALL SELECT 'CS') r
    CROSS JOIN (SELECT '3MW' AS "StationID" UNION ALL SELECT '4SW') s
    CROSS JOIN (SELECT '1' AS "TransType" UNION ALL SELECT '2') t;
-- ---- Ear care ('HC') and eye care ('EC') items the wards request, priced by
-- the class of the patient's room.
INSERT INTO "BUILD_FILE.tbCoOtherRevenue" ("OtherRevenueID", "OtherRevenue", "SectionID", "Status", "RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH") VALUES
    ('HC001', 'EAR IRRIGATION', 'HC', 'A', 650.0, 600.0, 550.0, 700.0, 500.0, 450.0, 400.0, 620.0),
    ('HC002', 'EAR DRESSING', 'HC', 'A', 300.0, 280.0, 260.0, 320.0, 240.0, 220.0, 200.0, 290.0),
    ('EC001', 'EYE IRRIGATION', 'EC', 'A', 700.0, 650.0, 600.0, 750.0, 550.0, 500.0, 450.0, 680.0),
    ('EC002', 'EYE DRESSING WITH PATCH', 'EC', 'A', 350.0, 330.0, 310.0, 380.0, 290.0, 270.0, 250.0, 340.0);
-- ---- Admission packages picked into Post Charges: medicines and supplies
-- from the pharmacy and central supply, laboratory exams (a blood count with
-- one specimen, electrolytes from serum or plasma) and the ward's services.
-- The hernia package asks for three Foley catheters where two are left.
INSERT INTO "BUILD_FILE.tbCoAdmPackageItems" ("PackageID", "SortOrder", "ItemID", "RevenueID", "Quantity", "Amount", "LocationID") VALUES
    ('PK01', 1, 'PH-CEFT1G', 'PH', 3, 3751.5, 'L01'),
    ('PK01', 2, 'PH-PARA5', 'PH', 12, 66.0, 'L01'),
    ('PK01', 3, 'CS-IVSET', 'CS', 2, 700.0, 'L02'),
    ('PK01', 4, 'CS-GAUZE', 'CS', 10, 150.0, 'L02'),
    ('PK01', 5, 'L001', 'LB', 1, 450.0, NULL),
    ('PK01', 6, 'L008', 'LB', 1, 980.0, NULL),
    ('PK01', 7, 'NS-DRESS', 'NS', 2, 900.0, NULL),
    ('PK01', 8, 'NS-IVINS', 'NS', 1, 350.0, NULL),
    ('PK02', 1, 'PH-CEFT1G', 'PH', 2, 2501.0, 'L01'),
    ('PK02', 2, 'PH-OMEP40', 'PH', 2, 840.0, 'L01'),
    ('PK02', 3, 'CS-SYR5', 'CS', 6, 90.0, 'L02'),
    ('PK02', 4, 'L001', 'LB', 1, 450.0, NULL),
    ('PK02', 5, 'NS-DRESS', 'NS', 1, 450.0, NULL),
    ('PK03', 1, 'PH-PARA5', 'PH', 8, 44.0, 'L01'),
    ('PK03', 2, 'CS-FOLEY16', 'CS', 3, 1050.0, 'L02'),
    ('PK03', 3, 'L004', 'LB', 1, 200.0, NULL),
    ('PK03', 4, 'NS-NEB', 'NS', 2, 360.0, NULL);

-- ---- The case-rate discharge order: the insurer's codes of two operations.
UPDATE "BUILD_FILE.tbCoOtherRevenue" SET "RVSCode" = '44950' WHERE "OtherRevenueID" = 'OR001';
UPDATE "BUILD_FILE.tbCoOtherRevenue" SET "RVSCode" = '47562' WHERE "OtherRevenueID" = 'OR002';
-- The services a return appointment names.
INSERT INTO "BUILD_FILE.tbCoService" ("ServiceID", "Service", "Status") VALUES
    ('CARD', 'CARDIOLOGY', 'A'),
    ('PULM', 'PULMONOLOGY', 'A'),
    ('IM', 'INTERNAL MEDICINE', 'A'),
    ('SURG', 'GENERAL SURGERY', 'A'),
    ('OBGY', 'OBSTETRICS AND GYNECOLOGY', 'A'),
    ('PEDI', 'PEDIATRICS', 'A'),
    ('ENDO', 'ENDOCRINOLOGY', 'I');
