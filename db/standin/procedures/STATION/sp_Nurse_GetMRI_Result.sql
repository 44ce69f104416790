-- The details of one MRI result (?1 the request number) for its printout.
SELECT "Requestnum", "Interpretation", "XrayNum", "ControlNum", "RadCode2", "Encoder", "RadCode"
FROM "RADIOLOGY.tbMRIResult" WHERE "Requestnum" = ?1;
