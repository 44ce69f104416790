-- Stores a nurses' mark-up type: code (?1, 'NEW' for a new type, which gets the
-- next three-digit code), mark-up (?2), description (?3), status (?4) and
-- operation (?5). An existing code is updated in place.
INSERT INTO "STATION.tbNurseMarkUp" ("MarkupID", "MarkUp", "Description", "Status", "Operation")
SELECT printf('%03d', (SELECT coalesce(max(CAST(m."MarkupID" AS INTEGER)), 0) + 1 FROM "STATION.tbNurseMarkUp" m)),
       CAST(?2 AS REAL), ?3, ?4, ?5
WHERE upper(trim(?1)) = 'NEW';
UPDATE "STATION.tbNurseMarkUp"
SET "MarkUp" = CAST(?2 AS REAL), "Description" = ?3, "Status" = ?4, "Operation" = ?5
WHERE "MarkupID" = ?1 AND upper(trim(?1)) <> 'NEW';
