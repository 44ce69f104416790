-- The rehabilitation requests of admission ?1, oldest first, in the ten
-- columns the request entry lists: remarks, requesting doctor (his name, or
-- the code as stored when the code table has none), when, the nurse who sent
-- it, the status ('PROCESSED', 'CANCELED' or 'PENDING'), when and by whom the
-- department processed it, when and by whom the station cancelled it (the
-- station log's line of the cancellation), and the request number.
SELECT r."Remarks" AS "Remarks",
       coalesce(nullif(trim(coalesce(d."LastName", '') || ', ' || coalesce(d."FirstName", '')), ','), r."RequestDocID")
           AS "Requesting MD",
       r."RequestDate" AS "Date Requested",
       coalesce(nullif(trim(coalesce(n."LastName", '') || ', ' || coalesce(n."FirstName", '')), ','), r."NurseID")
           AS "Requested By",
       CASE upper(trim(coalesce(r."Status", ''))) WHEN 'X' THEN 'PROCESSED' WHEN 'C' THEN 'CANCELED' ELSE 'PENDING' END
           AS "Status",
       r."ProcessDate" AS "Process Date",
       coalesce(nullif(trim(coalesce(p."LastName", '') || ', ' || coalesce(p."FirstName", '')), ','), r."ProcessBy")
           AS "Processed By",
       g."Transdate" AS "Revoke Date",
       coalesce(nullif(trim(coalesce(v."LastName", '') || ', ' || coalesce(v."FirstName", '')), ','), g."UserID")
           AS "Revoked By",
       r."Requestnum" AS "Request No."
FROM "STATION.tbNursePTRequestLink" r
LEFT JOIN "BUILD_FILE.tbCoDoctor" d ON d."DoctorID" = r."RequestDocID"
LEFT JOIN "PASSWORD.tbPasswordMaster" n ON n."EmployeeID" = r."NurseID"
LEFT JOIN "PASSWORD.tbPasswordMaster" p ON p."EmployeeID" = r."ProcessBy"
LEFT JOIN "STATION.tbStationLogs" g
       ON upper(trim(coalesce(r."Status", ''))) = 'C' AND g."Idnum" = r."IDNum"
      AND g."Remarks" = 'CANCELED PT REQUEST: ' || r."Requestnum"
      AND g."LogID" = (SELECT max(h."LogID") FROM "STATION.tbStationLogs" h
                       WHERE h."Idnum" = r."IDNum" AND h."Remarks" = 'CANCELED PT REQUEST: ' || r."Requestnum")
LEFT JOIN "PASSWORD.tbPasswordMaster" v ON v."EmployeeID" = g."UserID"
WHERE r."IDNum" = ?1
ORDER BY r."RequestDate", r."Requestnum";
