-- Stages the discharged list of the station ?1 for the date ?2 ("MM/DD/YYYY"):
-- its patients discharged that day, and its admitted patients whose discharge
-- order has gone to billing.
DELETE FROM "STATION.tbNurseDischargeList" WHERE "StationID" = ?1;
INSERT INTO "STATION.tbNurseDischargeList"
    ("StationID", "RoomID", "IDNum", "PatientName", "AdmDate", "DcrDate", "DischargeStatus", "Result", "Disposition")
SELECT r."StationID", p."RoomID", p."IDNum",
       trim(coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')),
       p."AdmDate", p."DcrDate",
       CASE WHEN p."DcrDate" IS NULL THEN 'FOR DISCHARGE' ELSE 'DISCHARGED' END,
       ar."Result", ad."Disposition"
FROM "PATIENT_DATA.tbPatient" p
JOIN "BUILD_FILE.tbCoRoom" r ON r."RoomID" = p."RoomID"
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
LEFT JOIN "PATIENT_DATA.tbAdmResult" ar ON ar."ResultID" = p."ResultID"
LEFT JOIN "PATIENT_DATA.tbAdmDisposition" ad ON ad."DispositionID" = p."DispositionID"
LEFT JOIN "STATION.tbNurseDischargeNotice" n ON n."IDNum" = p."IDNum"
WHERE r."StationID" = ?1
  AND ((p."DcrDate" IS NOT NULL
        AND date(p."DcrDate") = substr(?2, 7, 4) || '-' || substr(?2, 1, 2) || '-' || substr(?2, 4, 2))
       OR (p."DcrDate" IS NULL AND n."RecordStatus" IN ('F', 'P')));
