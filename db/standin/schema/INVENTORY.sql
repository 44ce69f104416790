-- INVENTORY: items, stock cards and prices.
-- Text columns compare without regard to case, as on the hospital's server.

-- Stock card: every issue and return of an item at a location, under the reference
-- (charge slip or credit memo) number that moved it.
CREATE TABLE "INVENTORY.tbInvStockcard" (
    "RefNum"     TEXT COLLATE NOCASE NOT NULL,
    "ItemID"     TEXT COLLATE NOCASE,
    "LocationID" TEXT COLLATE NOCASE,
    "IDNum"      TEXT COLLATE NOCASE,
    "Quantity"   REAL DEFAULT 0,
    "TransDate"  DATETIME,
    "UserID"     TEXT COLLATE NOCASE
);
CREATE INDEX "INVENTORY.tbInvStockcard_RefNum" ON "INVENTORY.tbInvStockcard" ("RefNum");
