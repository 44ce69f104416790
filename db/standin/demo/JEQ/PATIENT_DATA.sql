-- The demo hospital of client "JEQ": the standard demo's rows, run first,
-- with this client's code. Its nurses with right 4 discharge a patient once
-- billing has printed the discharge order (LINDGREN, room 410 of 4SW), and
-- the patient list tells the ward of such patients.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET "Clientname" = 'JEQ', "IsAllowNurseToDischarge" = 1;
