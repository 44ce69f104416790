-- The operating rooms in use, in the planner's order.
SELECT r."RoomName" AS "Room Name", r."RoomID"
FROM "SCHEDULE.tbORRoom" r
WHERE coalesce(r."Status", 'A') = 'A'
ORDER BY r."SortOrder", r."RoomName";
