-- The daily monitoring sheet saved for the date ?1: the packed activity rows
-- and the supervisor on duty in each shift; no row when none was saved.
SELECT S."Value" AS "value", S."SupervisorShift1", S."SupervisorShift2", S."SupervisorShift3"
FROM "STATION.tbSupervisorActivities" S
WHERE S."Date" = ?1;
