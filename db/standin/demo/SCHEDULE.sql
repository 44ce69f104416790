-- Demo rows of SCHEDULE: three operating rooms, a day from 7 AM for twelve
-- hours in half-hour slots, and a week of bookings around the day the demo
-- database was made.

INSERT INTO "SCHEDULE.tbORRoom" ("RoomID", "RoomName", "SortOrder", "Status") VALUES
    ('OR1', 'OR 1 - MAIN', 1, 'A'),
    ('OR2', 'OR 2 - ORTHO', 2, 'A'),
    ('OR3', 'OR 3 - MINOR', 3, 'A'),
    ('OR9', 'OR 9 - CLOSED FOR REPAIR', 9, 'I');

INSERT INTO "SCHEDULE.tbORApplication" ("StartTime", "DayLength", "ScheduleIncrement") VALUES
    ('1900-01-01 07:00:00', 720, 30);

INSERT INTO "SCHEDULE.tbORCategory" ("CategoryID", "CategoryName") VALUES
    ('EL', 'ELECTIVE'),
    ('EM', 'EMERGENCY'),
    ('MN', 'MINOR PROCEDURE');

INSERT INTO "SCHEDULE.tbORSchedule" ("RoomID", "StartTime", "Length", "Description", "CategoryID", "IDNum", "Status") VALUES
    ('OR1', strftime('%Y-%m-%d 08:00:00', 'now', 'localtime', '-2 days'), 120, 'CHOLECYSTECTOMY, LAPAROSCOPIC - DR. BRANDT', 'EL', NULL, ''),
    ('OR2', strftime('%Y-%m-%d 09:30:00', 'now', 'localtime', '-1 days'), 180, 'OPEN REDUCTION, INTERNAL FIXATION, FEMUR - DR. FONTAINE', 'EL', NULL, ''),
    ('OR1', strftime('%Y-%m-%d 07:30:00', 'now', 'localtime'), 90, 'APPENDECTOMY - DR. BRANDT', 'EM', NULL, ''),
    ('OR3', strftime('%Y-%m-%d 10:00:00', 'now', 'localtime'), 60, 'EXCISION OF SKIN MASS - DR. KOVAC', 'MN', NULL, ''),
    ('OR2', strftime('%Y-%m-%d 13:00:00', 'now', 'localtime'), 150, 'TOTAL KNEE REPLACEMENT - DR. FONTAINE', 'EL', NULL, ''),
    ('OR1', strftime('%Y-%m-%d 14:00:00', 'now', 'localtime'), 60, 'CANCELLED: HERNIORRHAPHY', 'EL', NULL, 'X'),
    ('OR1', strftime('%Y-%m-%d 08:00:00', 'now', 'localtime', '+1 days'), 150, 'TRANSURETHRAL RESECTION OF PROSTATE - DR. JESSOP', 'EL', NULL, ''),
    ('OR3', strftime('%Y-%m-%d 11:00:00', 'now', 'localtime', '+1 days'), 30, 'INCISION AND DRAINAGE - DR. KOVAC', 'MN', NULL, ''),
    ('OR1', strftime('%Y-%m-%d 09:00:00', 'now', 'localtime', '+2 days'), 120, 'HERNIORRHAPHY, INGUINAL - DR. BRANDT', 'EL', NULL, ''),
    ('OR2', strftime('%Y-%m-%d 08:30:00', 'now', 'localtime', '+3 days'), 120, 'ARTHROSCOPY, KNEE - DR. FONTAINE', 'EL', NULL, ''),
    ('OR1', strftime('%Y-%m-%d 10:00:00', 'now', 'localtime', '+4 days'), 90, 'THYROIDECTOMY - DR. BRANDT', 'EL', NULL, '');

-- Schedules the cath lab and the operating room confirmed for patients of the
-- medical ward, for the ward to acknowledge.
INSERT INTO "SCHEDULE.tbCLSchedule" ("idNum", "ScheduleDate", "ProcedureName", "DoctorName", "Remarks", "RecordStatus", "isAcknowledge", "acknowledgedBy") VALUES
    ('2610462', strftime('%Y-%m-%d 09:00:00', 'now', 'localtime', '+1 days'), 'CORONARY ANGIOGRAPHY', 'DR. HALVORSEN', 'NPO AFTER MIDNIGHT', 'C', 0, NULL);
INSERT INTO "SCHEDULE.tbORScheduleDetails" ("idNum", "ScheduleDate", "ProcedureName", "DoctorName", "Remarks", "RecordStatus", "isAcknowledge", "acknowledgedBy") VALUES
    ('2610430', strftime('%Y-%m-%d 13:00:00', 'now', 'localtime', '+1 days'), 'CHOLECYSTECTOMY, LAPAROSCOPIC', 'DR. BRANDT', 'CONSENT SIGNED', 'C', 0, NULL);

-- The cath lab's confirmed schedule as the 3rd-floor ward asked for it.
UPDATE "SCHEDULE.tbCLSchedule"
SET "StationID" = '3MW', "StartTime" = '09:00:00', "RequestedBy" = '10231',
    "RequestDate" = strftime('%Y-%m-%d 08:00:00', 'now', 'localtime', '-1 days'), "ConfirmedBy" = 'CATHLAB',
    "ConfirmedDate" = strftime('%Y-%m-%d 15:00:00', 'now', 'localtime', '-1 days')
WHERE "idNum" = '2610462' AND "RecordStatus" = 'C';
