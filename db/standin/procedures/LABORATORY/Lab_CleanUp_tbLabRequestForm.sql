-- Empties the laboratory request-form lines of the owner ?1.
DELETE FROM "LABORATORY.tbLabRequestForm" WHERE "Owner" = ?1;
