-- Stages one line of a credit memo for the credit-memo slip: user ?1, memo ?2,
-- description ?3, quantity ?4, amount ?5, charge slip ?6, quantity issued ?7,
-- admission ?8.
INSERT INTO "INVENTORY.tbInvCMPrint" ("UserID", "RefNum", "Description", "Quantity", "Amount", "ChargeSlip", "QtyIssued", "IDNum")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8);
