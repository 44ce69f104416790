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
    ('309', '3MW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 1, 'A'),
    ('310', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('311', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('312', '3MW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
    ('401', '4SW', 'D', 6500.0, 350, 1, 'SUITE', 'AIRCON, TV, REFRIGERATOR, SOFA BED', 2, 'A'),
    ('402', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('403', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('404', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('405', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('406', '4SW', 'A', 3500.0, 350, 1, 'PRIVATE ROOM', 'AIRCON, TV, OWN TOILET', 2, 'A'),
    ('407', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('408', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 2, 'A'),
    ('409', '4SW', 'B', 2200.0, 0, 2, 'SEMI-PRIVATE ROOM', 'AIRCON, SHARED TOILET', 1, 'A'),
    ('410', '4SW', 'C', 1200.0, 0, 4, 'WARD', 'ELECTRIC FAN, SHARED TOILET', 1, 'A'),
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
    ('PH', 'ICU', '3', '1140-LATE');

INSERT INTO "BUILD_FILE.tbPatientProblem" ("PPCODE", "DESCRIPTION", "AllowSeparateClaim") VALUES
    ('PP01', 'DIABETIC FOOT INFECTION', '1'),
    ('PP02', 'ESSENTIAL HYPERTENSION', '0'),
    ('PP03', 'CHRONIC KIDNEY DISEASE ON DIALYSIS', '1'),
    ('PP04', 'COMMUNITY-ACQUIRED PNEUMONIA', '0');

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

INSERT INTO "BUILD_FILE.tbICDDiagMain" ("Code", "Description") VALUES
    ('E11.9', 'TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS'),
    ('I10', 'ESSENTIAL (PRIMARY) HYPERTENSION'),
    ('J18.9', 'PNEUMONIA, UNSPECIFIED ORGANISM'),
    ('K80.20', 'CALCULUS OF GALLBLADDER WITHOUT CHOLECYSTITIS WITHOUT OBSTRUCTION'),
    ('K35.80', 'UNSPECIFIED ACUTE APPENDICITIS'),
    ('N20.1', 'CALCULUS OF URETER'),
    ('N40.0', 'BENIGN PROSTATIC HYPERPLASIA WITHOUT LOWER URINARY TRACT SYMPTOMS');
