-- The patients of the station ?1 whose discharge instructions are due: those
-- whose discharge order has gone to billing ('F' sent, 'P' printed by billing)
-- and who are not yet discharged, and those discharged today.
-- Columns, in the order the sheets show them: hospital number, admission number,
-- room, patient, when discharged (empty while for discharge), when the order was
-- sent, the discharge and admission dates, and the order's status. The day is a
-- range of DcrDate, so the rooms' years of discharged admissions are not read.
SELECT p."HospNum", p."IDNum" AS "Adm. No.", p."RoomID" AS "Room",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       p."DcrDate" AS "Discharged", n."NoticeDate" AS "Order Sent",
       p."DcrDate", p."AdmDate", n."RecordStatus" AS "Status"
FROM "PATIENT_DATA.tbPatient" p
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "STATION.tbNurseDischargeNotice" n ON n."IDNum" = p."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1
  AND ((p."DcrDate" IS NULL AND n."RecordStatus" IN ('F', 'P'))
       OR (p."DcrDate" >= date('now', 'localtime') AND p."DcrDate" < date('now', 'localtime', '+1 day')))
ORDER BY p."DcrDate" IS NOT NULL, "Patient Name";
