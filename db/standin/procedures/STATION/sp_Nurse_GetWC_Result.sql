-- The details of one women's-center result (?1 the request number) for its printout.
SELECT "Requestnum", "Interpretation", "XrayNum", "ControlNum", "RadCode2", "Encoder", "RadCode"
FROM "RADIOLOGY.tbobulresult" WHERE "Requestnum" = ?1;
