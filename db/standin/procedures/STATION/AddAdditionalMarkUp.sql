-- Whether the charge form adds the additional mark-up ('1' = on).
SELECT s."AddMarkUp"
FROM "STATION.tbNurseMarkupSettings" s
LIMIT 1;
