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
