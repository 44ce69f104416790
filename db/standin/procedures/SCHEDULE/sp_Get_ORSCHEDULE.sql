-- The bookings of one day (?1, a date as text, "mm/dd/yyyy"), cancelled ones
-- left out, by room and starting time.
SELECT r."RoomName", s."StartTime", s."Length", s."Description", c."CategoryName"
FROM "SCHEDULE.tbORSchedule" s
JOIN "SCHEDULE.tbORRoom" r ON r."RoomID" = s."RoomID"
LEFT JOIN "SCHEDULE.tbORCategory" c ON c."CategoryID" = s."CategoryID"
WHERE ts_date(s."StartTime") = ts_date(?1)
  AND coalesce(s."Status", '') <> 'X'
ORDER BY r."SortOrder", s."StartTime";
