-- Adds one line to the laboratory request form of the owner ?4: ?1 requesting
-- department ('NS' the nursing stations), ?2 exam, ?3 specimen, ?5 section, ?6
-- requesting nurse, ?7 'STAT' or 'ROUTINE', ?8 the patient's account number, ?9
-- request number, ?10 requesting doctor's code, ?11 request date and time
-- ("mm/dd/yyyy hh:mm:ss AM"), ?12 the user who prints.
INSERT INTO "LABORATORY.tbLabRequestForm" ("DeptCode", "ExamID", "SpecimenID", "Owner", "SectionID", "RequestedBy",
                                           "Priority", "AccountNum", "RequestNum", "DoctorID", "RequestDate", "PrintedBy")
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ts_datetime(?11), ?12);
