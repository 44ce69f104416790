-- Files a ward's notification for the hemodialysis unit as pending (empty
-- RecordStatus). ?1 hospital number, ?2 admission, ?3 when it was sent
-- ("mm/dd/yyyy hh:mm:ss AM"), ?4 ward, ?5 room, ?6 patient class ('P'/'S'),
-- ?7 the asked date and time, ?8 duration, ?9 access type, ?10 dialyzer,
-- ?11 consultant and ?12 nephrology fellow (doctor codes), ?13 diagnosis,
-- ?14 dialyzate, ?15 heparin, ?16 other instructions, ?17 protamine sulfate,
-- ?18 transaction type, ?19 patient type ('I'), ?20 type of treatment,
-- ?21 priority level, ?22 blood and ?23 dialysis flow rate, ?24 the
-- validated nurse.
INSERT INTO "HEMODIALYSIS.tbHemo_Communication" (
    "HospNum", "IdNum", "TransDate", "WardID", "RoomID", "PatientClass", "ScheduleDate", "Duration", "AccessType",
    "DialyzerID", "ConsultantID", "FellowID", "Diagnosis", "Dialyzate", "Heparin", "Others", "ProtamineSulfate",
    "TransactionType", "PatientType", "TreatmentType", "PriorityLevel", "BFR", "DFR", "UserID", "RecordStatus")
VALUES (?1, ?2, ts_datetime(?3), ?4, ?5, ?6, ts_datetime(?7), ?8, ?9,
        ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17,
        ?18, ?19, ?20, ?21, ?22, ?23, ?24, '');
