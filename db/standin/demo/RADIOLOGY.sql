-- Demo rows of RADIOLOGY. Admission 2610439 (renal calculus) has an x-ray
-- read as rich text, a kidney ultrasound, a CT read as plain text, an MRI
-- and a nuclear scan; admission 2610525 a women's-center ultrasound. The
-- other admissions have no imaging results.

INSERT INTO "RADIOLOGY.tbXRResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "XrayNum", "Remarks", "RadCode", "Encoder") VALUES
    ('XR26110088', '2610439', 'X021', 'KUB (PLAIN ABDOMEN)', '2026-11-23 14:10:00', '2026-11-23 16:45:00', 'D0120',
     '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 {\b IMPRESSION:} Radio-opaque density, 6 mm, along the course of the right ureter.\par}',
     'X-2611-0088', NULL, 'R01', 'RAD0003');

INSERT INTO "RADIOLOGY.tbUlResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('US26120009', '2610439', 'U002', 'KIDNEYS, URETERS AND BLADDER ULTRASOUND', '2026-12-09 09:30:00', '2026-12-10 10:15:00', 'D0120',
     'Mild hydronephrosis of the right kidney. The left kidney and the bladder are unremarkable.', 'R01', 'RAD0003');

INSERT INTO "RADIOLOGY.tbCTResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('CT26120004', '2610439', 'C011', 'CT STONOGRAM', '2026-12-08 13:00:00', '2026-12-08 17:20:00', 'D0121',
     'A 6 x 5 mm calculus at the right ureterovesical junction with mild proximal dilatation.', 'R02', 'RAD0003');

INSERT INTO "RADIOLOGY.tbMRIResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('MR26120002', '2610439', 'M004', 'MR UROGRAPHY', '2026-12-08 08:00:00', '2026-12-08 12:00:00', 'D0120',
     '{\rtf1\ansi {\b MR UROGRAPHY:} No filling defect in the collecting systems.\par}', 'R01', 'RAD0003');

INSERT INTO "RADIOLOGY.tbobulresult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('WC26120003', '2610525', 'W002', 'PELVIC ULTRASOUND', '2026-12-05 10:00:00', '2026-12-05 11:30:00', 'D0121',
     'Normal-sized uterus. Both ovaries are unremarkable.', 'R02', 'RAD0003');

INSERT INTO "RADIOLOGY.tbNucResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation") VALUES
    ('NM26120001', '2610439', 'N003', 'RENAL SCAN (DTPA)', '2026-12-08 09:00:00', '2026-12-08 15:00:00', 'D0120',
     'Delayed excretion on the right; split function 44% right, 56% left.');

-- The discharged stay 2610416 (PEMBERTON): a chest x-ray read as rich text,
-- a kidney ultrasound whose reading quotes the patient, a CT read as plain
-- text whose radiologist's code was never entered, and an MRI.
INSERT INTO "RADIOLOGY.tbXRResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "XrayNum", "Remarks", "RadCode", "Encoder") VALUES
    ('XR26100031', '2610416', 'X001', 'CHEST PA', '2026-10-12 17:00:00', '2026-10-12 19:30:00', 'D0120',
     '{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 {\b IMPRESSION:} No active infiltrates. {\i Heart and great vessels within normal limits.}\par}',
     'X-2610-0031', NULL, 'R01', 'RAD0003');
INSERT INTO "RADIOLOGY.tbUlResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('US26100012', '2610416', 'U002', 'KIDNEYS, URETERS AND BLADDER ULTRASOUND', '2026-10-13 10:00:00', '2026-10-13 11:45:00', 'D0121',
     'The patient''s right kidney is swollen with a thickened cortex ("striated nephrogram"), in keeping with acute pyelonephritis. No abscess, no hydronephrosis.', 'R02', 'RAD0003');
INSERT INTO "RADIOLOGY.tbCTResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('CT26100005', '2610416', 'C011', 'CT STONOGRAM', '2026-10-14 09:00:00', '2026-10-14 13:20:00', 'D0121',
     'No urinary tract calculus. Perinephric fat stranding on the right.', NULL, 'RAD0003');
INSERT INTO "RADIOLOGY.tbMRIResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation", "RadCode", "Encoder") VALUES
    ('MR26100004', '2610416', 'M004', 'MR UROGRAPHY', '2026-10-15 08:00:00', '2026-10-15 12:00:00', 'D0120',
     'Resolving inflammation of the right kidney. No collection.', 'R01', 'RAD0003');
-- PEMBERTON's renal scan during her pyelonephritis (a discharged stay).
INSERT INTO "RADIOLOGY.tbNucResult" ("Requestnum", "IDNum", "ItemCode", "ExamName", "TransDate", "ResultDate", "RadiologistID", "Interpretation") VALUES
    ('NM26100002', '2610416', 'N003', 'RENAL SCAN (DMSA)', '2026-10-14 09:00:00', '2026-10-14 16:00:00', 'D0120',
     'Photopenic area in the right upper pole, in keeping with acute pyelonephritis.');
