-- Demo rows of BILLING: charges on the patients' bills and cash assessments.
-- Patient 2610466 is close to the 50,000.00 credit line (with the pending request
-- of the logbook); patient 2610424 is on cash basis with an unpaid assessment.

INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID") VALUES
    ('CS0001001', '2610466', 'NS', 'NS-ROOM', 10, 35000.0, '2026-12-07 23:59:00', 'BIL0002'),
    ('CS0001002', '2610466', 'OR', 'OR-TURP', 1, 12500.0, '2026-12-08 10:30:00', 'BIL0002'),
    ('CS0001003', '2610466', 'LB', 'L001', 1, 350.0, '2026-12-09 06:00:00', 'BIL0002'),
    ('CS0001004', '2610439', 'US', 'U002', 1, 1800.0, '2026-12-10 10:15:00', 'BIL0002'),
    ('CS0001005', '2610439', 'NS', 'NS-ROOM', 3, 6600.0, '2026-12-11 23:59:00', 'BIL0002'),
    ('CS0001006', '2610514', 'HS', 'ECG', 1, 850.5, '2026-12-04 08:00:00', 'BIL0002'),
    ('CS0001010', '2610514', 'LB', 'L001', 1, 350.0, '2026-12-05 06:00:00', 'BIL0002'),
    ('CS0001007', '2610424', 'LB', 'L004', 1, 180.0, '2026-12-11 06:00:00', 'BIL0002');

INSERT INTO "BILLING.tbCashAssessment" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "ORNumber", "RecordStatus", "UserID", "Description", "PreparedBy") VALUES
    ('CA0000501', '2610424', 'NS', 'NS-DRESS', 1, 450.0, '2026-12-11 15:00:00', NULL, NULL, '10231', 'WOUND DRESSING', 'HARPER, ELLEN GRACE'),
    ('CA0000502', '2610462', 'NS', 'NS-NEB', 2, 300.0, '2026-12-10 09:00:00', 'OR-771204', NULL, '10231', 'NEBULIZATION', 'HARPER, ELLEN GRACE');

-- GARRISON of the medical ward: a paid nebulization above, a revoked dressing
-- and an unpaid oxygen assessment of two lines that the station may still revoke.
INSERT INTO "BILLING.tbCashAssessment" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "ORNumber", "RecordStatus", "UserID", "Description", "PreparedBy", "RevokedBy", "RevokedDate", "RevokeReason") VALUES
    ('NS000031', '2610462', 'NS', 'NS-DRESS', 1, 450.0, '2026-12-10 16:20:00', NULL, 'R', '10231', 'WOUND DRESSING', 'HARPER, ELLEN GRACE', '10019', '2026-12-10 17:05:00', 'ENTERED TWICE'),
    ('NS000034', '2610462', 'OX', 'OX-PIPE', 100, 250.0, '2026-12-11 08:40:00', NULL, NULL, '10231', 'PIPE-IN OXYGEN', 'HARPER, ELLEN GRACE', NULL, NULL, NULL),
    ('NS000034', '2610462', 'OX', 'OX-TANK', 1, 1500.0, '2026-12-11 08:40:00', NULL, NULL, '10231', 'OXYGEN TANK', 'HARPER, ELLEN GRACE', NULL, NULL, NULL);

-- Pharmacy charges of the patient on a ceftriaxone course.
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID") VALUES
    ('PH0002211', '2610467', 'PH', 'PH-CEFT1G', 8, 10004.0, '2026-12-11 08:30:00', 'PHA0004'),
    ('CM0000412', '2610467', 'PH', 'PH-CEFT1G', -2, -2501.0, '2026-12-11 20:00:00', 'PHA0004');

-- Professional fees (revenue code MD, the doctor's code as item) and medicines of
-- the patient with the renal calculus, for the statement of account.
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID") VALUES
    ('MD0000311', '2610439', 'MD', 'D0110', 1, 15000.0, '2026-12-10 16:00:00', 'BIL0002'),
    ('MD0000312', '2610439', 'MD', 'D0109', 1, 6500.0, '2026-12-10 16:05:00', 'BIL0002'),
    ('PH0002240', '2610439', 'PH', 'PH-CEFT1G', 4, 5002.0, '2026-12-09 08:30:00', 'PHA0004');

-- Patient funds: the surgical ward's patient has a balance left; another
-- patient's fund is used up.
INSERT INTO "BILLING.tbParsCDFTransaction" ("HospNum", "IDNum", "TransDate", "CDFAmount", "PaidAmount", "Remarks", "Amount") VALUES
    ('00334801', '2610439', '2026-12-10 09:00:00', 5000.0, 0, 'CHARITY FUND GRANT', 5000.0),
    ('00334801', '2610439', '2026-12-11 16:00:00', 0, 1500.0, 'APPLIED TO BILL', 0),
    ('00334413', NULL, '2026-11-02 10:00:00', 2000.0, 2000.0, 'GRANT FULLY USED', 2000.0);

-- ---- The assessment numbers of the pharmacy transcription notes start here.
INSERT INTO "BILLING.tbAssessmentNum" ("AssessmentNum") VALUES (5001);

-- ---- The case-rate discharge order: the appendectomy posted to 2610561 (4SW),
-- and a cholecystectomy posted and revoked, which is no longer claimed.
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID") VALUES
    ('OR0000201', '2610561', 'OR', 'OR001', 1, 18000.0, '2026-12-08 09:30:00', 'BIL0002'),
    ('OR0000202', '2610561', 'OR', 'OR002', 1, 18000.0, '2026-12-08 09:40:00', 'BIL0002'),
    ('CM0000203', '2610561', 'OR', 'OR002', -1, -18000.0, '2026-12-08 11:00:00', 'BIL0002');

-- The additional emergency-room fee, and WREN's emergency-room visit
-- (2601204B): what it was charged and the deposit paid at the cashier.
INSERT INTO "BILLING.tbERFee" ("Amount") VALUES (500.0);
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID") VALUES
    ('ER0000311', '2601204B', 'ER', 'ER-CONSULT', 1, 1500.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-5 hours'), 'ER0012'),
    ('LB0000312', '2601204B', 'LB', 'L001', 1, 350.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-5 hours'), 'ER0012');
INSERT INTO "BILLING.tbBillPayment" ("ORNumber", "IDNum", "Amount", "PaymentDate", "UserID") VALUES
    ('OR-774120', '2601204B', 1000.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-4 hours'), 'CSH0002');
