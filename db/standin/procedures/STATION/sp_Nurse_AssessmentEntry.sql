-- One line of an assessment: ?1 hospital number, ?2 admission, ?3 patient name,
-- ?4 date and time ("mm/dd/yyyy hh:mm:ss AM"), ?5 item, ?6 quantity, ?7
-- assessment number, ?8 amount, ?9 nurse, ?10 department; ?11 the cash line's
-- Stat/Holiday answer or the clinical line's remarks; ?12 the clinical line's
-- specimen (the cash form passes NULL, or nothing); ?13, ?14 the requesting
-- doctor's code and name. The line waits, unpaid, for the cashier; its
-- description and the preparing nurse's name are what the lists show.
INSERT INTO "BILLING.tbCashAssessment" ("RefNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Quantity", "Amount",
                                        "TransDate", "UserID", "Description", "PreparedBy", "Remarks", "StatHoliday",
                                        "SpecimenID", "DoctorID", "DoctorName")
SELECT trim(?7), trim(?2), trim(?1), trim(?10), trim(?5),
       CAST(replace(coalesce(nullif(trim(?6), ''), '1'), ',', '') AS REAL),
       CAST(replace(coalesce(nullif(trim(?8), ''), '0'), ',', '') AS REAL),
       ts_datetime(?4), trim(?9),
       coalesce((SELECT "Description" FROM "INVENTORY.tbInvMaster" WHERE "ItemID" = trim(?5)),
                (SELECT "OtherRevenue" FROM "BUILD_FILE.tbCoOtherRevenue" WHERE "OtherRevenueID" = trim(?5)),
                (SELECT "Description" FROM "BUILD_FILE.tbCoLabExam" WHERE "LabExamID" = trim(?5)),
                (SELECT "Description" FROM "BUILD_FILE.tbCoXrayExam" WHERE "XrayExamID" = trim(?5)),
                (SELECT "Description" FROM "BUILD_FILE.tbCoHSExam" WHERE "HSExamID" = trim(?5)),
                (SELECT "LastName" || ', ' || "FirstName" FROM "BUILD_FILE.tbCoDoctor"
                 WHERE "DoctorID" = trim(?5) AND upper(trim(?10)) IN ('MD', 'AN')),
                trim(?5)),
       coalesce((SELECT "LastName" || ', ' || "FirstName" || coalesce(' ' || nullif(trim("MiddleName"), ''), '')
                 FROM "PASSWORD.tbPasswordMaster" WHERE "EmployeeID" = trim(?9)), trim(?9)),
       CASE WHEN ?12 IS NULL THEN NULL ELSE ?11 END,
       CASE WHEN ?12 IS NULL THEN nullif(trim(?11), '') END,
       nullif(trim(?12), ''), nullif(trim(?13), ''), nullif(trim(?14), '');
