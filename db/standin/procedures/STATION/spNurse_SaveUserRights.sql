-- Stores an employee's (?1) rights text (?2, "|1|4|29") unchanged, with the
-- validated user who made the change (?3) and the time of the change.
INSERT INTO "STATION.tbNurseUserRights" ("EmployeeID", "EmployeeRights", "UpdatedBy", "DateUpdated")
VALUES (trim(?1), ?2, trim(?3), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
ON CONFLICT ("EmployeeID") DO UPDATE SET
    "EmployeeRights" = excluded."EmployeeRights",
    "UpdatedBy" = excluded."UpdatedBy",
    "DateUpdated" = excluded."DateUpdated";
