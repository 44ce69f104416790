-- One nurses' mark-up type by its code (?1).
SELECT m."MarkupID", m."MarkUp" AS "Markup", m."Description", m."Status", m."Operation"
FROM "STATION.tbNurseMarkUp" m
WHERE m."MarkupID" = ?1;
