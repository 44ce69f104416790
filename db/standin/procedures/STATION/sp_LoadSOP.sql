-- The standard operating procedures in force whose title, code or department
-- holds the search text ?1 (all of them for an empty text), by title.
SELECT "SOPTitle", "SOPCode", "QPNumber", "SOPDescription", "Department"
FROM "STATION.tbSOP"
WHERE coalesce("RecordStatus", 1) = 1
  AND (instr(upper(coalesce("SOPTitle", '')), upper(coalesce(?1, ''))) > 0
       OR instr(upper(coalesce("SOPCode", '')), upper(coalesce(?1, ''))) > 0
       OR instr(upper(coalesce("Department", '')), upper(coalesce(?1, ''))) > 0)
ORDER BY "SOPTitle", "SOPCode";
