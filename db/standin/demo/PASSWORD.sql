-- Demo employees of PASSWORD. Access codes are stored enciphered; the clear codes of
-- the demo logins (department 16, nursing) are:
--   employee  clear code  name                      own station  role
--   10231     482913      HARPER, ELLEN             3MW          STAFF NURSE
--   10457     735140      MORGAN, DAVID             4SW          STAFF NURSE
--   10019     260418      BENNETT, CLAIRE           ALL          CHARGE NURSE
--   10562     918273      WALSH, NORA               3MW          FLOAT NURSE
--   10005     604592      PRESCOTT, HELEN           ALL          NURSE SUPERVISOR
--   10678     554201      FINCH, TOBIAS             4SW          NURSING ATTENDANT
--   20011     307755      LINDQVIST, PETER          ALL          RESIDENT PHYSICIAN
--   30120     112358      OYELARAN, GRACE           -            pharmacist: no nursing access, login refused
-- 10562 may also work at 4SW (STATION..tbNurseStationRights); 20011 is linked to a doctor.

INSERT INTO "PASSWORD.tbPasswordMaster" ("EmployeeID", "LastName", "FirstName", "MiddleName", "Position", "Status") VALUES
    ('10231', 'HARPER', 'ELLEN', 'GRACE', 'STAFF NURSE', 'A'),
    ('10457', 'MORGAN', 'DAVID', 'LEE', 'STAFF NURSE', 'A'),
    ('10019', 'BENNETT', 'CLAIRE', 'ANN', 'CHARGE NURSE', 'A'),
    ('10562', 'WALSH', 'NORA', 'JEAN', 'FLOAT NURSE', 'A'),
    ('10005', 'PRESCOTT', 'HELEN', 'MARIE', 'NURSE SUPERVISOR', 'A'),
    ('10678', 'FINCH', 'TOBIAS', 'REED', 'NURSING ATTENDANT', 'A'),
    ('20011', 'LINDQVIST', 'PETER', 'ARNE', 'RESIDENT PHYSICIAN', 'A'),
    ('30120', 'OYELARAN', 'GRACE', 'ADE', 'PHARMACIST', 'A');

INSERT INTO "PASSWORD.tbPassWordMain" ("EmployeeID", "DepartmentID", "OriginalDepartment", "AccessCode", "LastName", "FirstName", "MiddleName", "Position", "DoctorID", "Status") VALUES
    ('10231', '16', '3MW', '5BDE423D3A2717', 'HARPER', 'ELLEN', 'GRACE', 'STAFF NURSE', NULL, 'A'),
    ('10457', '16', '4SW', '5BC3A3918E8EF3', 'MORGAN', 'DAVID', 'LEE', 'STAFF NURSE', NULL, 'A'),
    ('10019', '16', 'ALL', '5BDC463F3F3C39', 'BENNETT', 'CLAIRE', 'ANN', 'CHARGE NURSE', NULL, 'A'),
    ('10562', '16', '3MW', '5BC5A39288F36A', 'WALSH', 'NORA', 'JEAN', 'FLOAT NURSE', NULL, 'A'),
    ('10005', '16', 'ALL', '5BC0A590898E8D', 'PRESCOTT', 'HELEN', 'MARIE', 'NURSE SUPERVISOR', NULL, 'A'),
    ('10678', '16', '4SW', '5BC1A39E9C80FC', 'FINCH', 'TOBIAS', 'REED', 'NURSING ATTENDANT', NULL, 'A'),
    ('20011', '16', 'ALL', '5BDF45352019 3', 'LINDQVIST', 'PETER', 'ARNE', 'RESIDENT PHYSICIAN', 'D0112', 'A'),
    ('30120', '05', 'PH', '5BDD5AC5B4A590', 'OYELARAN', 'GRACE', 'ADE', 'PHARMACIST', NULL, 'A');
