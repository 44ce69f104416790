-- The admission types in use whose code is the key, or whose name begins with it
-- (every type for an empty key). The name comes first and the code second, as the
-- search window lists them; callers read the columns by name.
SELECT t."AdmissionType" AS "Description", t."AdmissionTypeID" AS "Code"
FROM "BUILD_FILE.tbCoAdmissionType" t
WHERE ifnull(t."Status", 'A') = 'A'
  AND (t."AdmissionTypeID" = ?1 OR t."AdmissionType" LIKE ifnull(?1, '') || '%')
ORDER BY t."AdmissionType";
