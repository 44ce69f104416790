-- The assessments of the admission ?1 for the clinical departments' list and
-- the workspace's activity tab, one row per line, oldest first: the cash
-- list's columns (see BILLING.vwCashAssessmentStatus) and the line's remarks,
-- which the reprinted slip gathers per department.
SELECT "Assessment #", "Department", "Dept.", "Item Code", "Particulars", "Assessment No.", "Qty", "Prepared By",
       "Date", "OR #", "Status", "Remarks"
FROM "BILLING.vwCashAssessmentStatus"
WHERE "IDNum" = ?1
ORDER BY "SortDate", "Assessment #";
