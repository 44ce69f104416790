#include "PatientListHospital.h"

#include "platform/db/Connection.h"
#include "platform/db/StandInDatabase.h"

namespace bench {

namespace {

constexpr int admissionsInDetail = 2000;
constexpr int wardPatients = 200;
constexpr int wards = 10;
constexpr int bedsPerRoom = 4;

QString idNum(int i)
{
    return QStringLiteral("27%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString hospNum(int i)
{
    return QStringLiteral("00%1").arg(500000 + i);
}

QString ward(int w)
{
    return w == 0 ? benchWard : QStringLiteral("W%1").arg(w);
}

/// The history past the first 2,000 admissions, written by the engine
/// itself: numbers, rooms and rows shaped as the detailed ones, all
/// discharged, spread over the rooms of every ward.
void addHistory(db::Connection &c, int admissions)
{
    if (admissions <= admissionsInDetail)
        return;
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2) ")
                                .arg(admissionsInDetail)
                                .arg(admissions);
    const QString idNum = QStringLiteral("('27' || CASE WHEN i < 100000 THEN substr('00000' || i, -5) ELSE i END)");
    const QString hospNum = QStringLiteral("('00' || (500000 + i))");
    const QString room = QStringLiteral("(CASE WHEN i % %1 = 0 THEN '%2' ELSE 'W' || (i % %1) END || '-' || "
                                        "substr('00' || ((i % %3) / %4), -2))")
                             .arg(wards)
                             .arg(benchWard)
                             .arg(wardPatients)
                             .arg(bedsPerRoom);
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbMaster\" (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                                         "SELECT %1, 'HISTORY' || i, 'PAT', 'M', CASE WHEN i % 2 = 1 THEN 'F' ELSE 'M' END, "
                                         "'1970-01-01 00:00:00' FROM n")
                                  .arg(hospNum));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbMaster2\" (HospNum, Philhealth) "
                                         "SELECT %1, CASE WHEN i % 3 = 0 THEN '1' ELSE '0' END FROM n")
                                  .arg(hospNum));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbPatient\" (IDNum, HospNum, AdmDate, DcrDate, RoomID, "
                                         "BillingDate, AccountNum, AttendingDr1) "
                                         "SELECT %1, %2, '2018-01-01 08:00:00', '2018-01-09 10:00:00', %3, "
                                         "'2018-01-09 09:00:00', %2, 'D1' FROM n")
                                  .arg(idNum, hospNum, room));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbPatient2\" (IDNum, HospNum, PatientClass, DietID, OkeyPH) "
                                         "SELECT %1, %2, CASE WHEN i % 5 = 0 THEN 'S' ELSE 'P' END, 'D01', 1 FROM n")
                                  .arg(idNum, hospNum));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"STATION.tbPatientProblem\" (IDNum, PPCODE) "
                                         "SELECT %1, 'PP01' FROM n WHERE i % 19 = 0")
                                  .arg(idNum));
    for (int r = 0; r < 3; ++r)
        c.runNative(numbers + QStringLiteral("INSERT INTO \"STATION.tbNurseLogBook\" (RequestNum, IDNum, RevenueID, RecordStatus) "
                                             "SELECT 'LB' || i || '-%1', %2, 'LB', 'X' FROM n")
                                      .arg(r)
                                      .arg(idNum));
}

} // namespace

std::unique_ptr<db::Connection> buildPatientListHospital(bool multiDiagnosis, int admissions, const QString &file)
{
    auto connection = std::make_unique<db::Connection>();
    connection->open(db::ConnectionSettings::sqlite(file.isEmpty() ? QStringLiteral(":memory:") : file));
    db::buildStandInDatabase(*connection, false);
    db::Connection &c = *connection;
    db::Transaction transaction(c);

    c.execute(QStringLiteral("insert into PATIENT_DATA..tbHospitalInfo (Company, Clientname) values ('BENCH HOSPITAL', 'DEMO')"));
    c.execute(QStringLiteral("insert into STATION..tbNursing_Settings (ShowForDischargeColor, ShowDiedPatientColor) values (1, 1)"));
    const QStringList flags{QStringLiteral("NursePendingLegend"), QStringLiteral("NurseEnableNewPrecaution")};
    for (const QString &key : flags)
        c.execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value, status) values (?, '1', '1')"), {key});
    c.execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value, status) values ('NURSEShowCovidPatients', ?, '1')"),
              {multiDiagnosis ? QStringLiteral("1") : QStringLiteral("0")});
    c.execute(QStringLiteral("insert into BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) values ('D1', 'ASHCROFT', 'MIRIAM')"));
    c.execute(QStringLiteral("insert into BUILD_FILE..tbCoDiet (DietID, Diet) values ('D01', 'REGULAR DIET')"));
    c.execute(QStringLiteral("insert into BUILD_FILE..tbPatientProblem (PPCODE, DESCRIPTION, AllowSeparateClaim) "
                             "values ('PP01', 'DIABETIC FOOT INFECTION', '1')"));

    // Each ward has rooms enough for its share of the admitted patients.
    for (int w = 0; w < wards; ++w) {
        c.execute(QStringLiteral("insert into BUILD_FILE..tbCoStation (StationID, Station, STATUS) values (?, ?, 'A')"),
                  {ward(w), QStringLiteral("WARD %1").arg(w)});
        for (int room = 0; room < wardPatients / bedsPerRoom; ++room)
            c.execute(QStringLiteral("insert into BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, Capacity) "
                                     "values (?, ?, 'C', ?)"),
                      {QStringLiteral("%1-%2").arg(ward(w)).arg(room, 2, 10, QLatin1Char('0')), ward(w), bedsPerRoom});
    }

    // Admissions 0..199 lie on the bench ward; the others are discharged
    // (every other one) or on the other wards.
    const QString lastNames[] = {QStringLiteral("ABBOTT"), QStringLiteral("BRENNAN"), QStringLiteral("CALLOWAY"),
                                 QStringLiteral("DUNMORE"), QStringLiteral("ELLISON"), QStringLiteral("FARRELL"),
                                 QStringLiteral("GALLAGHER"), QStringLiteral("HOLLIS")};
    for (int i = 0; i < admissionsInDetail; ++i) {
        const bool onBenchWard = i < wardPatients;
        const int w = onBenchWard ? 0 : 1 + i % (wards - 1);
        const QString room = QStringLiteral("%1-%2").arg(ward(w)).arg((i % wardPatients) / bedsPerRoom, 2, 10, QLatin1Char('0'));
        const bool discharged = !onBenchWard && i % 2 == 0;
        c.execute(QStringLiteral("insert into PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                                 "values (?, ?, ?, 'M', ?, '1970-01-01')"),
                  {hospNum(i), lastNames[i % 8] + QString::number(i), QStringLiteral("PAT"), i % 2 ? QStringLiteral("F") : QStringLiteral("M")});
        c.execute(QStringLiteral("insert into PATIENT_DATA..tbMaster2 (HospNum, Philhealth) values (?, ?)"),
                  {hospNum(i), i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0")});
        c.execute(QStringLiteral("insert into PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, BillingDate, "
                                 "AccountNum, AttendingDr1, ResultID) values (?, ?, '2026-11-01 08:00:00', ?, ?, ?, ?, 'D1', ?)"),
                  {idNum(i), hospNum(i), discharged ? QVariant(QStringLiteral("2026-11-20 10:00:00")) : QVariant(), room,
                   i % 11 == 0 || discharged ? QVariant(QStringLiteral("2026-11-19 10:00:00")) : QVariant(), hospNum(i),
                   i % 53 == 0 ? QVariant(QStringLiteral("4")) : QVariant()});
        c.execute(QStringLiteral("insert into PATIENT_DATA..tbPatient2 (IDNum, HospNum, PatientClass, DietID, OkeyPH, "
                                 "CashBasisRemarks) values (?, ?, ?, 'D01', ?, ?)"),
                  {idNum(i), hospNum(i), i % 5 == 0 ? QStringLiteral("S") : QStringLiteral("P"), i % 13 == 0 ? 0 : 1,
                   i % 13 == 0 ? QVariant(QStringLiteral("CASH BASIS FOR PHARMACY")) : QVariant()});
        if (i % 17 == 0)
            c.execute(QStringLiteral("insert into STATION..tbNurseDischargeNotice (IDNum, RecordStatus) values (?, 'F')"),
                      {idNum(i)});
        if (i % 19 == 0)
            c.execute(QStringLiteral("insert into STATION..tbPatientProblem (IDNum, PPCODE) values (?, 'PP01')"), {idNum(i)});
        // Requests: a few pending, most done.
        for (int r = 0; r < 3; ++r)
            c.execute(QStringLiteral("insert into STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, RecordStatus) "
                                     "values (?, ?, 'LB', ?)"),
                      {QStringLiteral("LB%1-%2").arg(i).arg(r), idNum(i),
                       r == 0 && i % 7 == 0 ? QString() : QStringLiteral("X")});
    }
    addHistory(c, admissions);
    transaction.commit();
    return connection;
}

} // namespace bench
