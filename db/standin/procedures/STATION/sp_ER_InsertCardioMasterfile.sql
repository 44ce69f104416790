-- Registers a heart-station charge with the heart station: ?1 hospital number,
-- ?2 admission, ?3 exam, ?4 amount, ?5 date and time, ?6 requesting doctor, ?7
-- user, ?8 charge slip, ?9 quantity, ?10 patient type ('I').
INSERT INTO "CARDIO.tbCardioMasterfile" ("HospNum", "IDNum", "ItemID", "Amount", "TransDate", "DoctorID", "UserID",
                                         "RefNum", "Quantity", "PatientType")
VALUES (trim(?1), trim(?2), trim(?3), CAST(replace(coalesce(nullif(trim(?4), ''), '0'), ',', '') AS REAL),
        ts_datetime(?5), nullif(trim(?6), ''), trim(?7), trim(?8),
        CAST(replace(coalesce(nullif(trim(?9), ''), '1'), ',', '') AS REAL), ?10);
