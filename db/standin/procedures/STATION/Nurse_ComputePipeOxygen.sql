-- The pipe oxygen an admission (?1) used on the tank being closed (the one whose
-- close was just written, else its open tank): one charge on the bill under the
-- tank's charge slip, posted by 'AUTO',
-- for every started hour from its opening to its closing (at least one), at the
-- pipe-in oxygen rate of the patient's room class. A tank is charged once.
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate", "UserID")
SELECT t."Refnum", t."IDNum", 'OX', 'OX-PIPE', t."Hours",
       t."Hours" * coalesce((SELECT CASE r."RoomClassID" WHEN 'B' THEN o."RateB" WHEN 'C' THEN o."RateC"
                                     WHEN 'D' THEN o."RateD" WHEN 'E' THEN o."RateE" WHEN 'F' THEN o."RateF"
                                     WHEN 'G' THEN o."RateG" ELSE o."RateA" END
                             FROM "BUILD_FILE.tbCoOtherRevenue" o
                             LEFT JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = t."IDNum"
                             LEFT JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
                             WHERE o."OtherRevenueID" = 'OX-PIPE'), 0),
       ts_datetime(datetime('now', 'localtime')), 'AUTO'
FROM (
    SELECT x."Refnum" AS "Refnum", x."IDNum" AS "IDNum",
           max(1, CAST((julianday(coalesce(x."ClosingTime", datetime('now', 'localtime'))) - julianday(x."OpenDate"))
                       * 24 + 0.999999 AS INTEGER)) AS "Hours"
    FROM "STATION.tbOpenClosetank" x
    WHERE x."IDNum" = ?1
      AND x."rowid" = (SELECT y."rowid" FROM "STATION.tbOpenClosetank" y
                       WHERE y."IDNum" = ?1 AND (y."Status" = 1 OR y."ClosingTime" IS NOT NULL)
                       ORDER BY y."ClosingTime" IS NULL, y."ClosingTime" DESC, y."rowid" DESC LIMIT 1)
) t
WHERE NOT EXISTS (SELECT 1 FROM "BILLING.tbBillDailyBill" b
                  WHERE b."IDNum" = t."IDNum" AND b."RefNum" = t."Refnum" AND b."ItemID" = 'OX-PIPE'
                    AND b."UserID" = 'AUTO');
