-- Cancels one posted charge that was not drawn from a stock room: ?1 hospital
-- number, ?2 admission, ?3 item, ?4 amount and ?5 quantity as posted, ?6 date and
-- time ("mm/dd/yyyy hh:mm:ss AM"), ?7 department, ?8 user, ?9 patient type ('I'),
-- ?10 ('C'), ?11 room, ?12 charge slip, ?13 AR code of the cancellation, ?14
-- approving supervisor, ?15 reason. The bill gets the counter-line (quantity and
-- amount negated) under the slip; the log-book line of the charge is marked
-- revoked with who revoked it, who approved and why.
INSERT INTO "BILLING.tbBillDailyBill" ("RefNum", "IDNum", "RevenueID", "ItemID", "Quantity", "Amount", "TransDate",
                                       "UserID", "ARCode")
VALUES (trim(?12), trim(?2), trim(?7), trim(?3),
        -CAST(replace(coalesce(nullif(trim(?5), ''), '1'), ',', '') AS REAL),
        -CAST(replace(coalesce(nullif(trim(?4), ''), '0'), ',', '') AS REAL),
        ts_datetime(?6), trim(?8), nullif(trim(?13), ''));
UPDATE "STATION.tbNurseLogBook"
SET "RecordStatus" = 'R', "RevokeBy" = trim(?8), "RevokeDate" = ts_datetime(?6), "RevokeReason" = ?15,
    "RevokeSupervisorID" = nullif(trim(?14), '')
WHERE "IDNum" = trim(?2) AND "ItemID" = trim(?3) AND "ReferenceNum" = trim(?12) AND "RevenueID" = trim(?7)
  AND "RecordStatus" = 'X';
