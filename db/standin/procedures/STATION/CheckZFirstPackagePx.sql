-- A row when the patient (?1, his hospital number) is a patient of the insurer's
-- Z benefit package.
SELECT z."HospNum", z."PackageCode", z."LastPDTransaction"
FROM "STATION.tbNurseZPackagePatient" z
WHERE z."HospNum" = ?1;
