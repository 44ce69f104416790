-- The accounts-receivable code of a charge of revenue code ?1 posted from department
-- ?2, for the kind of transaction ?3 ('1' posted, '2' revoked, '3' late charge).
SELECT a."ARCode"
FROM "BUILD_FILE.tbCoARCode" a
WHERE a."RevenueID" = ?1 AND a."DepartmentID" = ?2 AND a."TransType" = ?3;
