-- Stores the glucose result of the admission ?1 and charge slip ?2: a new row
-- when the charge has none, else its values replaced. ?3 result, ?4 unit,
-- ?5 normal values, ?6 remarks, ?7 performer, ?8 validator, ?9 when
-- performed, ?10 when validated, ?11 the signing nurse, ?12 "S" saved or "V"
-- validated, ?13 the server's time. A validation marks the row "V" with its
-- validation time; a later save keeps the mark. The signing nurse of a save is
-- the result's encoder; the one who signs a validation leaves the encoder as
-- it was (the validator has a column of its own).
INSERT INTO "STATION.tbglucoseResult" ("IDNo", "RefNo", "TestDate")
SELECT ?1, ?2, ?13
WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbglucoseResult" WHERE "IDNo" = ?1 AND "RefNo" = ?2);
UPDATE "STATION.tbglucoseResult"
SET "Result" = ?3, "Unit" = ?4, "NormalVal" = ?5, "NormalValues" = ?5, "Remarks" = ?6, "PerformedBy" = ?7,
    "ValidatedBy" = nullif(?8, ''), "DatePerformed" = ?9, "PerformedDate" = ?9, "DateValidated" = ?10,
    "EncodedBy" = CASE WHEN ?12 = 'V' THEN coalesce("EncodedBy", ?11) ELSE ?11 END, "ResultDate" = ?13,
    "ResultStatus" = CASE WHEN ?12 = 'V' THEN 'V' ELSE "ResultStatus" END,
    "ValidatedDate" = CASE WHEN ?12 = 'V' THEN ?10 ELSE "ValidatedDate" END
WHERE "IDNo" = ?1 AND "RefNo" = ?2;
