-- The measurements of the heart-station request ?2 of the kind ?1: "E" an
-- electrocardiogram's readings, "R" a pulmonary function result. Any other
-- kind, or a request without a reading, gives no row.
SELECT e."RequestNum", e."rhythm", e."atrial", e."ventric", e."pwave", e."pr_inter", e."qrs", e."st_seg", e."twave",
       e."qt_inter", e."interpret", e."ExamTime", e."ResidentID", e."BP", e."WT",
       NULL AS "Transtime", NULL AS "Height", NULL AS "Result"
FROM "CARDIO.tbHrtECGResult" e
WHERE ?1 = 'E' AND e."RequestNum" = ?2
UNION ALL
SELECT p."RequestNum", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
       p."Transtime", p."Height", p."Result"
FROM "CARDIO.tbHrtPulmoResult" p
WHERE ?1 = 'R' AND p."RequestNum" = ?2;
