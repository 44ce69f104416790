-- CAPD: the peritoneal-dialysis unit's item lists.
-- Text columns compare without regard to case, as on the hospital's server.

-- Items of the unit's lists; TransType 'ZPACKAGE AND CASERATE' marks the items of
-- the insurer's Z package and case rates.
CREATE TABLE "CAPD.tbcapdware_Invent" (
    "ItemID"      TEXT COLLATE NOCASE NOT NULL,
    "TransType"   TEXT COLLATE NOCASE NOT NULL,
    "Description" TEXT COLLATE NOCASE,
    PRIMARY KEY ("ItemID", "TransType")
);
