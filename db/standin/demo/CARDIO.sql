-- Demo rows of CARDIO: heart-station requests and a stress test.

INSERT INTO "CARDIO.tbHrtLogBook" ("RequestNum", "IDNum", "ExamID", "FormType", "RequestDate") VALUES
    ('HS26120011', '2610514', 'ECG', 'A', '2026-12-04 07:40:00'),
    ('HS26120014', '2610514', 'STRESS', 'C', '2026-12-06 09:00:00');

INSERT INTO "CARDIO.tbHrt_ExamStressTestResult" ("RequestNum", "Protocol") VALUES
    ('HS26120014', '1');
