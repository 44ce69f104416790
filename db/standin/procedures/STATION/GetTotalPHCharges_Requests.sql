-- The pharmacy total of an admission (?1): its pharmacy charges on the bill and its
-- pharmacy requests still pending in the logbook. No row for an unknown admission.
SELECT coalesce((SELECT sum(b."Amount") FROM "BILLING.tbBillDailyBill" b
                 WHERE b."IDNum" = p."IDNum" AND b."RevenueID" = 'PH'), 0)
     + coalesce((SELECT sum(l."Amount") FROM "STATION.tbNurseLogBook" l
                 WHERE l."IDNum" = p."IDNum" AND l."RevenueID" = 'PH'
                   AND coalesce(l."RecordStatus", '') = ''), 0) AS "TotalPH"
FROM "PATIENT_DATA.tbPatient" p
WHERE p."IDNum" = ?1;
