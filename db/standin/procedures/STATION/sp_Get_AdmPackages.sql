-- The admission packages the nurse stations pick from: code, name and the
-- package's gross amount. The nurse station passes 14 (?1); the stand-in
-- knows the packages of that caller only.
SELECT p."PackageID", p."Package", p."Amount"
FROM "BUILD_FILE.tbCoAdmPackage" p
WHERE p."Status" = 'A' AND ?1 = 14
ORDER BY p."PackageID";
