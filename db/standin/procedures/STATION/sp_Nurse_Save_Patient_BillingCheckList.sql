-- Stores the checklist item ?2 of the admission ?1 as checked/done by ?3.
INSERT INTO "STATION.tbNurse_BillingCheckList" ("IDNum", "ItemNo", "UserID", "TransDate")
VALUES (trim(?1), ?2, ?3, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'));
