-- Stages one medicine or supply line of a late-charge slip for its printout: ?1
-- item, ?2 amount, ?3 quantity, ?4 department, ?5 description, as the grid holds
-- them; ?6 charge slip, ?7 station, ?8 user. The station's and user's rows are
-- emptied whenever that user takes a new slip number.
INSERT INTO "STATION.tbNurseChargePrint" ("ChargeSlip", "StationID", "UserID", "ItemID", "Amount", "Quantity",
                                          "RevenueID", "Description")
VALUES (trim(?6), trim(?7), trim(?8), trim(?1),
        CAST(replace(coalesce(nullif(trim(?2), ''), '0'), ',', '') AS REAL),
        CAST(replace(coalesce(nullif(trim(?3), ''), '1'), ',', '') AS REAL),
        trim(?4), ?5);
