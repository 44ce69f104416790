-- The details of one imaging result for its printout: ?1 the request number,
-- ?2 the department (1 x-ray, 2 CT, 3 ultrasound).
SELECT "Requestnum", "XrayNum", "Interpretation", "TelNum", "ControlNum", "Radiologist2", "Remarks", "RadCode",
       "Radiologist3", "Radiologist4"
FROM "RADIOLOGY.tbXRResult" WHERE ?2 = 1 AND "Requestnum" = ?1
UNION ALL
SELECT "Requestnum", "XrayNum", "Interpretation", "TelNum", "ControlNum", "Radiologist2", "Remarks", "RadCode",
       "Radiologist3", "Radiologist4"
FROM "RADIOLOGY.tbCTResult" WHERE ?2 = 2 AND "Requestnum" = ?1
UNION ALL
SELECT "Requestnum", "XrayNum", "Interpretation", "TelNum", "ControlNum", "Radiologist2", "Remarks", "RadCode",
       "Radiologist3", "Radiologist4"
FROM "RADIOLOGY.tbUlResult" WHERE ?2 = 3 AND "Requestnum" = ?1;
