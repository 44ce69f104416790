-- The rooms of a station (?1) with the admission that last occupied each: room,
-- patient, admission and discharge dates, admission and hospital numbers, sex and
-- birth date; a room no patient has occupied yet shows its number alone.
SELECT r."RoomID" AS "Room ID",
       CASE WHEN p."IDNum" IS NULL THEN ''
            ELSE coalesce(m."LastName", '') || ', ' || coalesce(m."FirstName", '') || ' ' || coalesce(m."MiddleName", '')
       END AS "Patient Name",
       p."AdmDate" AS "Admission Date",
       p."DcrDate" AS "Discharged Date",
       p."IDNum" AS "ADM. #",
       p."HospNum" AS "Hosp. #",
       m."Sex" AS "Sex",
       m."BirthDate" AS "Birth Date"
FROM "BUILD_FILE.tbCoRoom" r
LEFT JOIN "PATIENT_DATA.tbPatient" p
       ON p."IDNum" = (SELECT last."IDNum" FROM "PATIENT_DATA.tbPatient" last
                       WHERE last."RoomID" = r."RoomID"
                       ORDER BY julianday(last."AdmDate") DESC, last."IDNum" DESC LIMIT 1)
LEFT JOIN "PATIENT_DATA.tbMaster" m ON m."HospNum" = p."HospNum"
WHERE r."StationID" = trim(?1)
ORDER BY r."RoomID";
