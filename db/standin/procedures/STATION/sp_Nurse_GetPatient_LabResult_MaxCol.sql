-- The days the laboratory table of the admission ?1 spans: from its first
-- result day to its last, both counted (maxcol), and the first day. No row
-- when the admission has no dated result.
-- result "StartDate" date
SELECT CAST(julianday(date(max(r."ResultDate"))) - julianday(date(min(r."ResultDate"))) AS INTEGER) + 1 AS "maxcol",
       date(min(r."ResultDate")) AS "StartDate"
FROM "LABORATORY.tbLabResults" r
WHERE r."IDNum" = ?1 AND r."ResultDate" IS NOT NULL
HAVING count(*) > 0;
