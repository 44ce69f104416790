-- Sends the pharmacy (or central supply) a return of an issued item as a pending
-- request: ?1 hospital number, ?2 account, ?3 revenue code, ?4 item, ?5 quantity
-- issued, ?6 quantity returned, ?7 amount, ?8 charge slip, ?9 credit memo, ?10
-- (unused), ?11 user, ?12 station, ?13 the reason of the return.
INSERT INTO "INVENTORY.tbPharmaCommunication" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "QtyIssued",
                                              "Quantity", "Amount", "ChargeSlip", "CreditMemo", "UserID", "StationID",
                                              "Reason", "RequestDate", "RecordStatus", "isPosted")
VALUES (?9, ?2, ?1, ?3, trim(?4), ?5, ?6, ?7, trim(?8), ?9, ?11, ?12, ?13,
        strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), NULL, 0);
