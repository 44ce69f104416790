-- Posts one charge that is not drawn from a stock room (a service, an exam, a
-- doctor's fee, oxygen): ?1 hospital number, ?2 admission, ?3 item, ?4 amount,
-- ?5 quantity, ?6 date and time ("mm/dd/yyyy hh:mm:ss AM"), ?7 department, ?8
-- log-book status ('X' processed), ?9 user, ?10 description, ?11 patient type
-- ('I'), ?12 ('D'), ?13 room, ?14 posting department, ?15 (blank), ?16 charge
-- slip, ?17 AR code, ?18 (NULL), ?19 package, ?20 station, ?21 (NULL), ?22
-- specimen. Writes the processed log-book line and the bill line, both under the
-- slip, and stages the line for the station's printout of the slip.
-- The late charges of a discharged patient call it with the first 17 values,
-- ?14 then being the station: their slip is printed from the posted lines.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "ReferenceNum", "IDNum", "HospNum", "RevenueID", "ItemID",
                                      "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID",
                                      "RecordStatus", "ProcessBy", "ProcessDate")
VALUES (trim(?16), trim(?16), trim(?2), trim(?1), trim(?7), trim(?3), ?10,
        CAST(replace(coalesce(nullif(trim(?5), ''), '1'), ',', '') AS REAL),
        CAST(replace(coalesce(nullif(trim(?4), ''), '0'), ',', '') AS REAL),
        ts_datetime(?6), trim(coalesce(?20, ?14)), trim(?9), coalesce(?8, 'X'), trim(?9), ts_datetime(?6));
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate",
                                       "UserID", "ARCode", "PackageID", "SpecimenID")
VALUES (trim(?16), trim(?2), trim(?7), trim(?3),
        CAST(replace(coalesce(nullif(trim(?5), ''), '1'), ',', '') AS REAL),
        CAST(replace(coalesce(nullif(trim(?4), ''), '0'), ',', '') AS REAL),
        ts_datetime(?6), trim(?9), nullif(trim(?17), ''), nullif(trim(?19), ''), nullif(trim(?22), ''));
INSERT INTO "STATION.tbNurseChargePrintTerminal" ("StationID", "IDNum", "RefNum", "RevenueID", "ItemID", "Description",
                                                  "Quantity", "Amount")
SELECT trim(?20), trim(?2), trim(?16), trim(?7), trim(?3), ?10,
       CAST(replace(coalesce(nullif(trim(?5), ''), '1'), ',', '') AS REAL),
       CAST(replace(coalesce(nullif(trim(?4), ''), '0'), ',', '') AS REAL)
WHERE ?20 IS NOT NULL;
