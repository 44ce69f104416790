-- The ZORV demo refers service patients to its medical social service: the
-- patient list's "MSS Referral" and "List of MSS Referrals". PEMBERTON (311)
-- has a pending referral and one approved cash-basis; a third was disapproved.
UPDATE "STATION.tbNurseSetup" SET "value" = '1' WHERE "Field" = 'ShowMSSReferral';
INSERT INTO "STATION.tbNurseMSSReferral" ("ReferralNo", "Idnum", "HospNum", "Diagnosis", "Tick1", "Tick2", "Tick3", "Tick4", "Tick5", "Others", "UserID", "StationID", "ReferralDate", "STATUS", "DateApproved", "ScheduleDate", "Re", "Category", "ApprovedBy", "MSSRemarks") VALUES
    ('00000001', '2610430', '00253645', 'COMMUNITY-ACQUIRED PNEUMONIA', 'N', 'N', 'N', 'Y', 'N', '', '10231', '3MW', '2026-12-01 10:20:00', 'C', '2026-12-02 15:00:00', '2026-12-04 09:00:00', 'HOSPITAL BILL', 'C2', '10019', 'Assessed: 50% of the bill on cash basis.'),
    ('00000002', '2610430', '00253645', 'COMMUNITY-ACQUIRED PNEUMONIA', 'Y', 'N', 'N', 'N', 'Y', 'REFUSES MEDICATION', '10231', '3MW', '2026-12-05 08:45:00', 'D', '2026-12-06 11:00:00', NULL, NULL, NULL, '10019', 'Referred to the psychiatry service instead.'),
    ('00000003', '2610430', '00253645', 'COMMUNITY-ACQUIRED PNEUMONIA', 'N', 'Y', 'N', 'N', 'N', '', '10231', '3MW', '2026-12-11 16:10:00', 'P', NULL, NULL, NULL, NULL, NULL, '');
