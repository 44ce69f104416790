-- Corrects the medicine line of request ?1: the quantity the patient brought
-- (?2; Null: none recorded) and the doctor's order date (?3, "mm/dd/yyyy hh:mm:ss AM"; Null clears
-- it), as the nurse ?4 confirmed.
UPDATE "STATION.tbNursePatientMedicines"
SET "QtyFromPatient" = CAST(?2 AS REAL), "OrderDate" = ts_datetime(?3), "UpdatedBy" = ?4
WHERE "RequestNum" = ?1;
