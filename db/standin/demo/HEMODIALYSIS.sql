-- Demo rows of HEMODIALYSIS: the unit's dialyzers and kinds of access.
INSERT INTO "HEMODIALYSIS.tbHemoDialyzer" ("DialyzerID", "Description", "Status") VALUES
    ('D01', 'FX 60 HIGH FLUX', 1),
    ('D02', 'FX 80 HIGH FLUX', 1),
    ('D03', 'LOW FLUX F6HPS', 1),
    ('D09', 'POLYSULFONE 1.3 (DISCONTINUED)', 0);

INSERT INTO "HEMODIALYSIS.tbHemoAccess" ("AccessID", "Description", "STATUS") VALUES
    ('1', 'AV FISTULA', 1),
    ('2', 'AV GRAFT', 1),
    ('10', 'PERMCATH', 1),
    ('3', 'INTERNAL JUGULAR CATHETER', 1),
    ('4', 'FEMORAL CATHETER', NULL);
