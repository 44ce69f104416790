-- Demo rows of CARDIO: heart-station requests and a stress test. Admission
-- 2610514 has an echo (adult), a carotid scan and a package of an arterial
-- and a venous scan.

INSERT INTO "CARDIO.tbHrtLogBook" ("RequestNum", "IDNum", "ExamID", "FormType", "RequestDate", "NsFormType", "TreadmillType", "PackageRequestNum", "echoclassification", "ReaderID", "CardiologistID", "ResultDate", "Findings") VALUES
    ('HS26120011', '2610514', 'H002', 'A', '2026-12-04 07:40:00', 'A', NULL, NULL, 'A', 'E', 'D0103', '2026-12-04 11:00:00', 'Normal left ventricular size and systolic function. Ejection fraction 62%.'),
    ('HS26120014', '2610514', 'H003', 'C', '2026-12-06 09:00:00', 'C', NULL, NULL, NULL, NULL, 'D0103', '2026-12-06 12:30:00', 'No hemodynamically significant stenosis of either carotid artery.'),
    ('HS26120020', '2610514', 'PKG-VASC', NULL, '2026-12-07 08:00:00', NULL, NULL, NULL, NULL, NULL, 'D0103', '2026-12-07 15:00:00', NULL),
    ('HS26120021', '2610514', 'ART-LOW', 'I', '2026-12-07 08:00:00', 'D', NULL, 'HS26120020', NULL, NULL, 'D0103', '2026-12-07 15:00:00', 'Triphasic flow in both lower extremities.'),
    ('HS26120022', '2610514', 'VEN-UP', 'H', '2026-12-07 08:05:00', 'K', NULL, 'HS26120020', NULL, NULL, 'D0103', '2026-12-07 15:10:00', 'No deep vein thrombosis of the upper extremities.');

INSERT INTO "CARDIO.tbHrt_ExamStressTestResult" ("RequestNum", "Protocol") VALUES
    ('HS26120014', '1');

-- The diabetic patient 2610424's electrocardiogram and spirometry, with their
-- readings for the heart station's printouts (some readings not taken).
INSERT INTO "CARDIO.tbHrtLogBook" ("RequestNum", "IDNum", "ExamID", "FormType", "RequestDate", "NsFormType", "TreadmillType", "PackageRequestNum", "echoclassification", "ReaderID", "CardiologistID", "ResultDate", "Findings") VALUES
    ('HS26110040', '2610424', 'H001', 'D', '2026-11-21 08:15:00', 'I', NULL, NULL, NULL, 'E', 'D0103', '2026-11-21 10:00:00', 'Sinus tachycardia; no acute ST changes.'),
    ('HS26110041', '2610424', 'PFT-SPIRO', NULL, '2026-11-23 09:00:00', NULL, NULL, NULL, 'B', 'R', 'D0103', '2026-11-23 11:30:00', 'Mild restrictive pattern.');
INSERT INTO "CARDIO.tbHrtECGResult" ("RequestNum", "rhythm", "atrial", "ventric", "pwave", "pr_inter", "qrs", "st_seg", "twave", "qt_inter", "interpret", "ExamTime", "ResidentID", "BP", "WT") VALUES
    ('HS26110040', 'SINUS', '108', '108', 'NORMAL', '0.16', '0.08', 'ISOELECTRIC', 'UPRIGHT', '0.36', 'SINUS TACHYCARDIA', '08:30', 'D0120', NULL, '72');
INSERT INTO "CARDIO.tbHrtPulmoResult" ("RequestNum", "Transtime", "Height", "Result") VALUES
    ('HS26110041', '09:20', '158', 'FVC 78% PREDICTED, FEV1/FVC 0.84');

-- The discharged stay 2610416 (PEMBERTON): a heart-station result of every
-- report form the station prints, a package of a carotid and a transcranial
-- scan, an electrocardiogram with its readings ("E") and a spirometry ("R").
INSERT INTO "CARDIO.tbHrtLogBook" ("RequestNum", "IDNum", "ExamID", "FormType", "RequestDate", "NsFormType", "TreadmillType", "PackageRequestNum", "echoclassification", "ReaderID", "CardiologistID", "ResultDate", "Findings") VALUES
    ('HS26100101', '2610416', 'H002', 'A', '2026-10-13 08:00:00', 'A', NULL, NULL, 'A', NULL, 'D0103', '2026-10-13 11:00:00', 'Normal chamber sizes; ejection fraction 64%.'),
    ('HS26100102', '2610416', 'H001', 'D', '2026-10-13 08:10:00', 'I', NULL, NULL, NULL, 'E', 'D0103', '2026-10-13 09:00:00', 'Normal sinus rhythm.'),
    ('HS26100103', '2610416', 'ABD-AORTA', 'B', '2026-10-13 09:00:00', 'B', NULL, NULL, NULL, NULL, 'D0103', '2026-10-13 12:00:00', 'No aneurysmal dilatation of the abdominal aorta.'),
    ('HS26100104', '2610416', 'CAROTID', 'C', '2026-10-13 09:10:00', 'C', NULL, NULL, NULL, NULL, 'D0103', '2026-10-13 12:10:00', 'Minimal intimal thickening, no stenosis.'),
    ('HS26100105', '2610416', 'ART-LOW', 'I', '2026-10-13 09:20:00', 'D', NULL, NULL, NULL, NULL, 'D0103', '2026-10-13 12:20:00', 'Triphasic flow in both lower extremities.'),
    ('HS26100106', '2610416', 'ART-UP', 'I', '2026-10-13 09:30:00', 'E', NULL, NULL, NULL, NULL, 'D0103', '2026-10-13 12:30:00', 'Normal arterial flow of both upper extremities.'),
    ('HS26100107', '2610416', 'CAROTID-DS', 'C', '2026-10-14 08:00:00', 'F', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:00:00', 'Patent carotid and vertebral arteries.'),
    ('HS26100108', '2610416', 'RENAL-ART', 'I', '2026-10-14 08:10:00', 'G', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:10:00', 'Normal renal artery velocities; no stenosis.'),
    ('HS26100109', '2610416', 'TCD', 'H', '2026-10-14 08:20:00', 'H', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:20:00', 'Normal intracranial velocities.'),
    ('HS26100110', '2610416', 'HEMODYN', 'J', '2026-10-14 08:30:00', 'J', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:30:00', 'Normal right-heart pressures.'),
    ('HS26100111', '2610416', 'VEN-UP', 'H', '2026-10-14 08:40:00', 'K', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:40:00', 'No deep vein thrombosis of the upper extremities.'),
    ('HS26100112', '2610416', 'VEN-LOW', 'H', '2026-10-14 08:50:00', 'L', NULL, NULL, NULL, NULL, 'D0103', '2026-10-14 11:50:00', 'No deep vein thrombosis of the lower extremities.'),
    ('HS26100113', '2610416', 'TCD-2', 'H', '2026-10-15 08:00:00', 'M', NULL, NULL, NULL, NULL, 'D0103', '2026-10-15 11:00:00', 'Normal flow in the middle cerebral arteries.'),
    ('HS26100114', '2610416', 'H010', 'N', '2026-10-15 08:10:00', 'N', NULL, NULL, NULL, NULL, 'D0103', '2026-10-15 11:10:00', 'No inducible ischaemia at peak dose.'),
    ('HS26100115', '2610416', 'H003', 'T', '2026-10-15 08:20:00', 'T', NULL, NULL, NULL, NULL, 'D0103', '2026-10-15 11:20:00', 'Negative treadmill test at 10.1 METs.'),
    ('HS26100116', '2610416', 'PFT-SPIRO', NULL, '2026-10-15 09:00:00', NULL, NULL, NULL, 'A', 'R', 'D0103', '2026-10-15 11:30:00', 'Normal spirometry.'),
    ('HS26100120', '2610416', 'PKG-NEURO', NULL, '2026-10-15 10:00:00', NULL, NULL, NULL, NULL, NULL, 'D0103', '2026-10-15 15:00:00', NULL),
    ('HS26100121', '2610416', 'CAROTID', 'C', '2026-10-15 10:00:00', 'C', NULL, 'HS26100120', NULL, NULL, 'D0103', '2026-10-15 15:00:00', 'No carotid stenosis.'),
    ('HS26100122', '2610416', 'TCD', 'H', '2026-10-15 10:05:00', 'H', NULL, 'HS26100120', NULL, NULL, 'D0103', '2026-10-15 15:10:00', 'Normal intracranial velocities.');
INSERT INTO "CARDIO.tbHrtECGResult" ("RequestNum", "rhythm", "atrial", "ventric", "pwave", "pr_inter", "qrs", "st_seg", "twave", "qt_inter", "interpret", "ExamTime", "ResidentID", "BP", "WT") VALUES
    ('HS26100102', 'SINUS', '76', '76', 'NORMAL', '0.14', NULL, 'ISOELECTRIC', 'UPRIGHT', '0.38', 'NORMAL SINUS RHYTHM', '08:20', 'D0120', '120/80', '74');
INSERT INTO "CARDIO.tbHrtPulmoResult" ("RequestNum", "Transtime", "Height", "Result") VALUES
    ('HS26100116', '09:10', '171', 'FVC 96% PREDICTED, FEV1/FVC 0.81');
