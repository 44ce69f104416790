-- Stores the glucose result of the admission ?1 and charge slip ?2: a new row
-- when the charge has none, else its values replaced. ?3 result, ?4 unit,
-- ?5 normal values, ?6 remarks, ?7 performer, ?8 validator, ?9 when
-- performed, ?10 when validated, ?11 the signing nurse, ?12 "S" saved or "V"
-- validated, ?13 the server's time.
-- The status is the mode's: only a validation marks the row "V", and a save,
-- also of a result validated before, leaves it "S" (to validate), so a value
-- nobody validated never prints as validated. The validator is the one the
-- form sent. The result date is when the result as it stands was recorded: a
-- save sets it, a validation only when it brings a new value or none was
-- recorded. The signing nurse of a save is the result's encoder; the one who
-- signs a validation leaves the encoder as it was (the validator has a column
-- of its own).
INSERT INTO "STATION.tbglucoseResult" ("IDNo", "RefNo", "TestDate")
SELECT ?1, ?2, ?13
WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbglucoseResult" WHERE "IDNo" = ?1 AND "RefNo" = ?2);
UPDATE "STATION.tbglucoseResult"
SET "ResultDate" = CASE WHEN ?12 = 'V' AND "ResultDate" IS NOT NULL AND "Result" IS ?3 AND "Unit" IS ?4
                        THEN "ResultDate" ELSE ?13 END,
    "Result" = ?3, "Unit" = ?4, "NormalVal" = ?5, "NormalValues" = ?5, "Remarks" = ?6, "PerformedBy" = ?7,
    "ValidatedBy" = nullif(?8, ''), "DatePerformed" = ?9, "PerformedDate" = ?9, "DateValidated" = ?10,
    "EncodedBy" = CASE WHEN ?12 = 'V' THEN coalesce("EncodedBy", ?11) ELSE ?11 END,
    "ResultStatus" = ?12,
    "ValidatedDate" = CASE WHEN ?12 = 'V' THEN ?10 ELSE "ValidatedDate" END
WHERE "IDNo" = ?1 AND "RefNo" = ?2;
