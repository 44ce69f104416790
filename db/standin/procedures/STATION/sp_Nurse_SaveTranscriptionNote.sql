-- Files one pending transcription line. ?1 hospital number, ?2 admission,
-- ?3 entry kind ('I'), ?4 item, ?5 amount, ?6 quantity, ?7 dosage, ?8 (blank),
-- ?9 when ("mm/dd/yyyy hh:mm:ss AM"), ?10 department ('PH'), ?11 attending
-- doctor, ?12 (blank), ?13 nurse, ?14 remarks, ?15 description, ?16 station,
-- ?17 STAT, ?18 generic flag, ?19 assessment number, ?20 room.
INSERT INTO "STATION.tbNurseTranscription" (
    "HospNum", "IDNum", "ItemID", "Amount", "Quantity", "DosageID", "TransDate", "RevenueID", "DoctorID", "UserID",
    "Remarks", "Description", "StationID", "Stat", "IsGeneric", "AssessNum", "RoomID", "Status")
VALUES (?1, ?2, ?4, CAST(replace(coalesce(nullif(trim(?5), ''), '0'), ',', '') AS REAL), ?6, ?7, ts_datetime(?9),
        ?10, ?11, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, '');
