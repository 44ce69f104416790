-- Stages the occupancy of every room for the month of the date ?1 (text,
-- "mm/dd/yyyy", as the month dialog answers): the month's rows are written
-- anew, one per room, with the admissions that stayed in the room during the
-- month. The occupancy report reads them by station and month.
DELETE FROM "STATION.tbNurseRoomOccupancy" WHERE "OccupancyMonth" = strftime('%Y-%m', ts_datetime(?1));
INSERT INTO "STATION.tbNurseRoomOccupancy" ("OccupancyMonth", "StationID", "RoomID", "Capacity", "Patients")
SELECT strftime('%Y-%m', ts_datetime(?1)), r."StationID", r."RoomID", r."Capacity",
       (SELECT count(*) FROM "PATIENT_DATA.tbPatient" p
        WHERE p."RoomID" = r."RoomID"
          AND date(p."AdmDate") < date(ts_datetime(?1), 'start of month', '+1 month')
          AND (p."DcrDate" IS NULL OR date(p."DcrDate") >= date(ts_datetime(?1), 'start of month')))
FROM "BUILD_FILE.tbCoRoom" r;
SELECT count(*) AS "Rooms" FROM "STATION.tbNurseRoomOccupancy" WHERE "OccupancyMonth" = strftime('%Y-%m', ts_datetime(?1));
