-- A row when billing keeps the stay on cash basis for any department. The stay
-- comes as its number read as a number (?1: leading zeros and the out-patient
-- "B" gone) and its class (?2): "I" an admission, "O" an out-patient visit.
SELECT cb."IDNum", cb."RevenueID"
FROM "PATIENT_DATA.tbPatientCashBasis" cb
WHERE coalesce(cb."CashBasis", 0) <> 0
  AND CAST(rtrim(cb."IDNum", 'Bb') AS INTEGER) = CAST(?1 AS INTEGER)
  AND (upper(substr(cb."IDNum", -1)) = 'B') = (upper(trim(?2)) = 'O')
LIMIT 1;
