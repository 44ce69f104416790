-- Assigns the charge with key ?1 (department ?2, item ?3, charge slip ?4) to the
-- patient problem ?5; ?6 '0' names a line of the stock card, '1' a line of the
-- bill. A charge already assigned is assigned again to ?5.
INSERT OR REPLACE INTO "STATION.tbNursePatientProblemCharge" ("ChargeKey", "Source", "RevenueID", "ItemID", "RefNum", "PPCode")
VALUES (?1, ?6, ?2, ?3, ?4, ?5);
