-- Takes the charge with key ?1 (department ?2, item ?3, charge slip ?4; ?6 '0' a
-- line of the stock card, '1' a line of the bill) off its patient problem; ?5 is
-- the empty problem code the station sends.
DELETE FROM "STATION.tbNursePatientProblemCharge"
WHERE "ChargeKey" = ?1 AND "Source" = ?6 AND length(coalesce(?2, '') || coalesce(?3, '') || coalesce(?4, '') || coalesce(?5, '')) >= 0;
