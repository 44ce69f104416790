-- Stages one medicine or supply line of the slip being saved for the station's
-- printout: ?1 item, ?2 amount, ?3 quantity, ?4 department, ?5 description, ?6
-- station, ?7 admission.
INSERT INTO "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum", "RevenueID", "ItemID", "Description",
                                                  "Quantity", "Amount")
VALUES (trim(?6), trim(?7), trim(?4), trim(?1), ?5,
        CAST(replace(coalesce(nullif(trim(?3), ''), '1'), ',', '') AS REAL),
        CAST(replace(coalesce(nullif(trim(?2), ''), '0'), ',', '') AS REAL));
