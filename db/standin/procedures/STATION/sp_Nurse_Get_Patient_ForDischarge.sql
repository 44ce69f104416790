-- The admitted patients of the station ?1 whose discharge order billing has
-- printed (notice 'P'): they may go home once the nurse discharges them.
-- Columns: admission number, hospital number, patient, room, notice date.
SELECT p."IDNum", p."HospNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')) AS "PatientName",
       p."RoomID", d."NoticeDate"
FROM "STATION.tbNurseDischargeNotice" d
JOIN "PATIENT_DATA.tbPatient" p ON p."IDNum" = d."IDNum"
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = ?1 AND d."RecordStatus" = 'P' AND p."DcrDate" IS NULL
ORDER BY p."RoomID";
