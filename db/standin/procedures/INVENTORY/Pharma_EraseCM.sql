-- Removes the credit-memo lines staged by a user (?1) for an admission (?2) and a
-- credit memo (?3).
DELETE FROM "INVENTORY.tbInvCMPrint"
WHERE "UserID" = ?1 AND "IDNum" = ?2 AND "RefNum" = ?3;
