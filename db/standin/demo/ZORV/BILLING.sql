-- Bill claim slips billing has left for the medical ward to print: two of
-- PEMBERTON's stay and one of ABERNATHY's, beside one of ABERNATHY's printed
-- before. The patient list polls for them at this hospital.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET "IsShowBillClaimSlip" = 1;
INSERT INTO "BILLING.tbBillClaimSlip" ("IDNum", "ClaimSlip", "TransDate", "NurseID", "status") VALUES
    ('2610430', 'CLM-26-0411', '2026-12-11 09:10:00', NULL, NULL),
    ('2610430', 'CLM-26-0412', '2026-12-11 09:12:00', NULL, NULL),
    ('2610486', 'CLM-26-0415', '2026-12-11 14:30:00', NULL, NULL),
    ('2610486', 'CLM-26-0398', '2026-12-04 10:00:00', '10231', 'P');
