-- A row when the admission (?1) is a patient of the insurer's Z benefit package.
SELECT z."IDNum", z."PackageCode", z."LastPDTransaction"
FROM "STATION.tbNurseZPackagePatient" z
WHERE z."IDNum" = ?1;
