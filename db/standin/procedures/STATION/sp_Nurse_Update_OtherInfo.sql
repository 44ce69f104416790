-- Stores an admission's transplant and dialysis categories: ?1 admission, ?2
-- transplant ("0" non-transplant, "1" transplant), ?3 dialysis ("0" none, "1"
-- pre-dialysis, "2" post-dialysis), ?4 the kind of patient ('I'), which the
-- admission's own row already tells and is taken without use.
UPDATE "PATIENT_DATA.tbPatient2"
SET "TransplantID" = trim(?2), "DialysisID" = trim(?3)
WHERE "IDNum" = trim(?1) AND coalesce(?4, '') = coalesce(?4, '');
