-- A station's request for an operation schedule, waiting for the operating
-- room to confirm it. ?1 the asked date and starting time (text, "mm/dd/yyyy
-- h:mm:ss AM"; midnight for an on-call or emergency request), ?2 the summary
-- line, ?3 the end (as sent: the start again), ?4 admission, ?5 the validated
-- nurse, ?6 procedure code, ?7 surgeon, ?8 anesthesiologist, ?9 hospital
-- number, ?10 station, ?11 remarks, ?12-?14 unused, ?15 and ?16 co-surgeons 1
-- and 2, ?17 and ?18 unused, ?19 co-surgeon 3, ?20-?23 the CON, B.O, blood and
-- CP/P clearances, ?24 blood remarks, ?25 B.O remarks, ?26 procedure name,
-- ?27 the on-call or emergency kind (empty for a clock time), ?28 unused and
-- ?29 the clearance surgeon (both left out by hospitals that do not ask for
-- one).
INSERT INTO "SCHEDULE.tbORScheduleRequest" (
    "ScheduleDate", "Summary", "EndDate", "IDNum", "UserID", "ProcedureID", "SurgeonID", "AnesthesiologistID",
    "HospNum", "StationID", "Remarks", "CoSurgeon1ID", "CoSurgeon2ID", "CoSurgeon3ID",
    "CONClearance", "BOClearance", "BloodClearance", "CPPClearance", "BloodRemarks", "BORemarks",
    "ProcedureName", "StartTimeText", "ClearanceSurgeonID", "RequestDate", "Status")
VALUES (
    ts_datetime(?1), ?2, ts_datetime(?3), ?4, ?5, ?6, ?7, ?8,
    ?9, ?10, ?11, ?15, ?16, ?19,
    CAST(?20 AS INTEGER), CAST(?21 AS INTEGER), CAST(?22 AS INTEGER), CAST(?23 AS INTEGER), ?24, ?25,
    ?26, ?27, coalesce(?29, ''), datetime('now', 'localtime'), '');
