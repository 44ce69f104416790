-- The cash assessments of the admission ?1, one row per line, oldest first,
-- for the cash form's list (columns: see BILLING.vwCashAssessmentStatus; the
-- status in the eleventh).
SELECT "Assessment #", "Department", "Dept.", "Item Code", "Particulars", "Assessment No.", "Qty", "Prepared By",
       "Date", "OR #", "Status"
FROM "BILLING.vwCashAssessmentStatus"
WHERE "IDNum" = ?1
ORDER BY "SortDate", "Assessment #";
