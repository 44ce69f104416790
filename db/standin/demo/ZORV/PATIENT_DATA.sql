-- The demo hospital of client "ZORV": the standard demo's rows, run first,
-- with this client's code. Its room-transfer menu sends a notification to the
-- receiving ward instead of moving the patient; the receiving ward confirms it
-- with the time of the move, which must follow the admission's last transfer,
-- and the confirmation moves the patient. KENDRICK still lies in 311 of the
-- medical ward, notified to 411 of the surgical ward; VANCE was last moved an
-- hour ago, so a time before that is refused.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET "Clientname" = 'ZORV';
UPDATE "PATIENT_DATA.tbPatient" SET "RoomID" = '311' WHERE "IDNum" = '2610541';
INSERT INTO "PATIENT_DATA.tbAdmRoomTransfer" ("IDNum", "TransferDate", "OldRoomID", "RoomID", "UserID") VALUES
    ('2610548', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-1 hours'), '402', '404', 'ADM0031');
