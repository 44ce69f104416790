-- The admitted patients of the station ?1 whose bill the cashier has paid
-- (its 'PP' notice to the station, not yet done) and who wait to be
-- discharged. Columns by position: 1 admission number, 2 hospital number,
-- 3 patient, 4 when the bill was paid, 5 when the discharge was ordered,
-- 6 admission date and time, 7 room, 8 attending doctor's code, 9 the
-- billing date.
SELECT p."IDNum", p."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "Patient Name",
       n."NoticeDate" AS "Bill Paid",
       d."OrderedDate" AS "Discharge Ordered",
       p."AdmDate",
       p."RoomID",
       p."AttendingDr1",
       p."BillingDate" AS "Billing Date"
FROM "STATION.tbNurseStationNotice" n
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = n."IDNum"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "STATION.tbNurseDischargeNotice" d ON d."IDNum" = p."IDNum"
WHERE n."StationID" = ?1 AND n."NoticeType" = 'PP' AND n."AcknowledgedDate" IS NULL AND p."DcrDate" IS NULL
ORDER BY n."NoticeDate";
