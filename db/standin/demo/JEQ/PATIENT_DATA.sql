-- The demo hospital of client "JEQ": the standard demo's rows, run first,
-- with this client's code. Its nurses with right 4 discharge a patient once
-- billing has printed the discharge order (LINDGREN, room 410 of 4SW), and
-- the patient list tells the ward of such patients.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET "Clientname" = 'JEQ', "IsAllowNurseToDischarge" = 1;

-- The discharge worklist of the medical ward (3MW, nurse HARPER): billing
-- printed the discharge orders of three patients. GARRISON (2610462, room 307)
-- is a member who stayed long enough and was recorded as transferred, with
-- the reason and the receiving hospital; LANGFORD (2610467, room 310) is no
-- member; WREN (2610601, room 311) is a member admitted three hours ago,
-- whom the insurer's 24-hour rule holds unless a nurse overrides it with F2.
INSERT INTO "STATION.tbNurseDischargeNotice" ("IDNum", "RecordStatus", "NoticeDate", "UserID", "OrderedDate") VALUES
    ('2610462', 'P', '2026-12-12 08:10:00', '10231', '2026-12-12 07:30:00'),
    ('2610467', 'P', '2026-12-12 09:05:00', '10231', '2026-12-12 08:45:00'),
    ('2610601', 'P', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-1 hours'), '10231',
     strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-2 hours'));
UPDATE "PATIENT_DATA.tbPatient" SET "ResultID" = '2', "DispositionID" = '2', "ReasonReferredTo" = 'FOR CARDIAC CATHETERIZATION',
    "HospID" = (SELECT "HospitalID" FROM "BUILD_FILE.tbCoHospital" ORDER BY "HospitalID" LIMIT 1)
WHERE "IDNum" = '2610462';
UPDATE "STATION.tbNursing_Settings" SET "PHICOneDay" = 1;

-- Paid patients waiting to go home, behind the patient list's "$" button:
-- the cashier paid the bills of IVERSON (2610452, room 308, 3MW) and
-- PRESCOTT (2610606, room 409, 4SW).
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('NurseShowPaidPatients', '1', 'The patient list shows the paid patients awaiting discharge', '1');
INSERT INTO "STATION.tbNurseStationNotice" ("NoticeType", "StationID", "IDNum", "HospNum", "RefNum", "Description", "NoticeDate") VALUES
    ('PP', '3MW', '2610452', '00194478', 'OR-0091544', 'BILL PAID', '2026-12-12 09:20:00'),
    ('PP', '4SW', '2610606', '00447760', 'OR-0091561', 'BILL PAID', '2026-12-12 10:10:00');
