-- ---- The housekeeping department's status of each room (hospital ZORV):
-- Status '' for cleaning, '0' closed, '2' defective, '1' cleaned; when it last
-- changed and by whom.
CREATE TABLE "HOUSEKEEPING.tbHouseKeeping" (
    "RoomID"   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "Status"   TEXT COLLATE NOCASE,
    "DateModi" DATETIME COLLATE TSDATE,
    "UpdateBy" TEXT COLLATE NOCASE
);
