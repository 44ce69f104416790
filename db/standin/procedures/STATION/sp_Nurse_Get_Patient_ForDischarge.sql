-- The admitted patients of the station ?1 whose discharge order billing has
-- printed (notice 'P'): they may go home once the nurse discharges them.
-- Columns by position: 1 admission number, 2 hospital number, 3 patient,
-- 4 when the discharge was ordered, 5 when the notice went to billing,
-- 6 admission date and time, 7 room, 8 attending doctor's code, 9 the
-- billing date (empty while billing has not closed the account).
SELECT p."IDNum", p."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       coalesce(d."OrderedDate", d."NoticeDate") AS "Discharge Ordered",
       d."NoticeDate" AS "Sent to Billing",
       p."AdmDate",
       p."RoomID",
       p."AttendingDr1",
       p."BillingDate" AS "Billing Date"
FROM "STATION.tbNurseDischargeNotice" d
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = d."IDNum"
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1 AND d."RecordStatus" = 'P' AND p."DcrDate" IS NULL
ORDER BY p."RoomID";
