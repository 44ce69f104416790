-- Demo rows of CAPD: the peritoneal-dialysis solution is on the Z-package and
-- case-rate list.

INSERT INTO "CAPD.tbcapdware_Invent" ("ItemID", "TransType", "Description") VALUES
    ('PH-PDS2L', 'ZPACKAGE AND CASERATE', 'PERITONEAL DIALYSIS SOLUTION 1.5% 2 L');
