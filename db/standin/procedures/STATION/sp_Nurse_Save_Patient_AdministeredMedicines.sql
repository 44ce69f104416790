-- Records one administration: admission ?1, medicine ?2, quantity ?3, the
-- medicine line's request ?4, given at ?5 ("mm/dd/yyyy hh:mm:ss AM") by ?6,
-- entered by ?7, from the posting of request ?8, remarks ?9. The line's
-- administered quantity grows by it. Answers the number the administration
-- received (TransNum).
INSERT INTO "STATION.tbNurse_AdministeredMedicines" ("IDNum", "ItemID", "Quantity", "RequestNum", "AdministeredDate",
                                                     "UserID", "EnteredBy", "TransRequestNum", "Remarks", "TransDate")
VALUES (?1, ?2, CAST(?3 AS REAL), ?4, ts_datetime(?5), ?6, ?7, ?8, ?9, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'));
UPDATE "STATION.tbNursePatientMedicines"
SET "Administered" = coalesce("Administered", 0) + CAST(?3 AS REAL)
WHERE "IDNum" = ?1 AND "ItemID" = ?2 AND "RequestNum" = ?4;
SELECT max("TransNum") AS "TransNum" FROM "STATION.tbNurse_AdministeredMedicines" WHERE "rowid" = last_insert_rowid();
