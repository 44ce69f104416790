-- Database DOCTORS: the doctors' side of the hospital system. The station
-- reads the orders and writes only the nurse's compliance note on them.

-- ---- The doctors' orders (the physician's and the doctors' order sheets).
-- OrderType 'S' marks the standing orders the doctor leaves for the ward.
CREATE TABLE "DOCTORS.DOC_ORDERS" (
    "TransNum"  INTEGER PRIMARY KEY AUTOINCREMENT,
    "IDNUM"     TEXT COLLATE NOCASE NOT NULL,
    "OrderDate" DATETIME COLLATE TSDATE,
    "DoctorID"  TEXT COLLATE NOCASE,
    "DocOrder"  TEXT COLLATE NOCASE,
    "OrderType" TEXT COLLATE NOCASE,
    "NurseNote" TEXT COLLATE NOCASE,
    "NurseID"   TEXT COLLATE NOCASE
);
CREATE INDEX "DOCTORS.DOC_ORDERS_IDNUM" ON "DOCTORS.DOC_ORDERS" ("IDNUM");
