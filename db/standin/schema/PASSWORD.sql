-- PASSWORD: the hospital's employees and their access to each department's program.

-- One row per employee.
CREATE TABLE "PASSWORD.tbPasswordMaster" (
    "EmployeeID" TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    "LastName"   TEXT COLLATE NOCASE,
    "FirstName"  TEXT COLLATE NOCASE,
    "MiddleName" TEXT COLLATE NOCASE,
    "Position"   TEXT COLLATE NOCASE,
    "Status"     TEXT COLLATE NOCASE DEFAULT 'A'
);

-- One row per employee and department program the employee may log in to.
-- DepartmentID '16' is the nursing department (the code the login passes).
-- OriginalDepartment is the employee's own station, or 'ALL' for every station.
-- AccessCode is enciphered with the hospital's access-code cipher ('5B' followed by
-- two hexadecimal characters per character of the clear code); never stored in clear.
-- DoctorID links an employee who is also a doctor to BUILD_FILE..tbCoDoctor.
CREATE TABLE "PASSWORD.tbPassWordMain" (
    "EmployeeID"         TEXT COLLATE NOCASE NOT NULL,
    "DepartmentID"       TEXT COLLATE NOCASE NOT NULL,
    "OriginalDepartment" TEXT COLLATE NOCASE,
    "AccessCode"         TEXT COLLATE NOCASE,
    "LastName"           TEXT COLLATE NOCASE,
    "FirstName"          TEXT COLLATE NOCASE,
    "MiddleName"         TEXT COLLATE NOCASE,
    "Position"           TEXT COLLATE NOCASE,
    "DoctorID"           TEXT COLLATE NOCASE,
    "Status"             TEXT COLLATE NOCASE DEFAULT 'A',
    PRIMARY KEY ("EmployeeID", "DepartmentID")
);
