-- The demo hospital of client "ZQ": the standard demo's rows, run first, with
-- this client's code. Its patient list's pop-up menu is "Reports per
-- Patient", with the nurse's pre-operative checklist.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET "Clientname" = 'ZQ';
