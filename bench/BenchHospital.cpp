#include "BenchHospital.h"
#include "BenchLoop.h"

#include "platform/db/BackgroundThread.h"
#include "platform/db/DbError.h"
#include "platform/db/StandInDatabase.h"
#include "platform/sys/HeapPad.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/SaveOutcome.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLockFile>
#include <QMetaEnum>

#include <chrono>
#include <map>
#include <utility>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const char *const kLastNames[] = {"ABBOTT", "BARLOW", "CHANDLER", "DUNMORE", "ELLWOOD", "FARRELL", "GODWIN",
                                  "HARGREAVES", "INGRAM", "JEFFERSON", "KIRKLAND", "LOCKHART", "MONROE", "NEWTON",
                                  "OSBORNE", "PRESCOTT", "QUIGLEY", "RUTHERFORD", "SINCLAIR", "TALBOT"};
const char *const kFirstNames[] = {"ADA", "BRUNO", "CELIA", "DORIAN", "EDNA", "FELIX", "GRETA", "HENRY",
                                   "IVY", "JASPER", "KLARA", "LEON", "MAVIS", "NIGEL", "OLIVE", "PERCY"};
const char *const kDiagnoses[] = {"COMMUNITY-ACQUIRED PNEUMONIA", "ACUTE GASTROENTERITIS", "URINARY TRACT INFECTION",
                                  "HYPERTENSIVE URGENCY", "DENGUE FEVER", "ACUTE APPENDICITIS", "CELLULITIS, LEFT LEG",
                                  "TYPE 2 DIABETES MELLITUS, UNCONTROLLED"};
const char *const kDoctors[] = {"D0101", "D0102", "D0103", "D0104", "D0105", "D0106",
                                "D0107", "D0108", "D0109", "D0110", "D0111", "D0112"};
const char *const kSections[] = {"CHEMISTRY", "HEMATOLOGY", "CLINICAL MICROSCOPY", "SEROLOGY"};

const char *const kDiets[] = {"D01", "D02", "D03", "D04", "D06"};

/// The admissions written one by one, with their names and rows in detail.
constexpr int kDetailed = 2000;

template <class Array>
QString pick(const Array &values, int i)
{
    return QString::fromLatin1(values[i % int(std::size(values))]);
}

/// Counts the events a settle delivers, by type and receiver's class.
class DrainedEvents : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (draining)
            ++counts[{int(event->type()), QString::fromLatin1(watched->metaObject()->className())}];
        return false;
    }
    void print() const
    {
        const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        for (const auto &[key, count] : counts) {
            const char *name = types.valueToKey(key.first);
            std::fprintf(stderr, "drained %8lld  %-24s %s\n", count, name ? name : "user", qPrintable(key.second));
        }
    }
    bool draining = false;
    std::map<std::pair<int, QString>, long long> counts;
};

DrainedEvents *drainedEvents()
{
    static DrainedEvents *counter = [] {
        if (!qEnvironmentVariableIsSet("STATION_BENCH_EVENTS"))
            return static_cast<DrainedEvents *>(nullptr);
        auto *filter = new DrainedEvents;
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }();
    return counter;
}

/// The latency of a round trip to the server that the benchmarks give the
/// stand-in: STATION_BENCH_LATENCY_MS (milliseconds, fractions allowed; set
/// but empty: 1 ms, a station on the hospital's own network), none when it
/// is not set.
std::chrono::microseconds benchLatency()
{
    if (!qEnvironmentVariableIsSet("STATION_BENCH_LATENCY_MS"))
        return std::chrono::microseconds(0);
    const QString text = qEnvironmentVariable("STATION_BENCH_LATENCY_MS").trimmed();
    bool ok = false;
    const double ms = text.toDouble(&ok);
    if (text.isEmpty() || !ok || ms < 0)
        return std::chrono::microseconds(1000);
    return std::chrono::microseconds(qRound64(ms * 1000));
}

/// The number and hospital number of the detailed admission `i`.
BenchHospital::Admission detailedAdmission(int i)
{
    return {QString::number(3000001 + i), QStringLiteral("9%1").arg(i % 1500, 7, 10, QLatin1Char('0'))};
}

/// Where a run of many benchmark programs keeps the hospitals it built
/// (STATION_BENCH_CACHE, a folder the run owns): each size is built once per
/// run instead of once per program, which is most of a brief run's time.
/// Empty when no folder is set. The file's name holds everything the
/// hospital is made of, so that a file of other sources is never taken.
QString cachedHospital(int admissions, int stationPatients)
{
    const QString folder = qEnvironmentVariable("STATION_BENCH_CACHE");
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    return QDir(folder).filePath(QStringLiteral("hospital-%1-%2-%3.sqlite")
                                     .arg(admissions)
                                     .arg(stationPatients)
                                     .arg(db::standInSchemaVersion()));
}

/// How long a settle waits at most for the background thread's reads (a
/// read is bounded well within it).
constexpr int kSettleReadsMs = 10000;

} // namespace

void settleEvents()
{
    // The reads a step handed to the background thread answer before the
    // next step, as they would while the nurse reads the screen, and their
    // paints are delivered with the rest.
    db::BackgroundThread::waitIdle(kSettleReadsMs);
    DrainedEvents *counter = drainedEvents();
    if (counter)
        counter->draining = true;
    // Twice: what the first round delivers may post more (a layout asks
    // for a repaint).
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (counter)
        counter->draining = false;
}

void BenchHospital::ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_patient_list";
    static char *argv[] = {name, nullptr};
    static ui::Application application(argc, argv);
}

BenchHospital::BenchHospital(int admissions, int stationPatients) : m_connection(std::make_unique<db::Connection>())
{
    ensureApplication();
    if (!m_dir.isValid())
        throw db::DbError(QStringLiteral("Cannot create a folder for the benchmark hospital"));
    m_connection->open(db::ConnectionSettings::sqlite(m_dir.filePath(QStringLiteral("bench.sqlite"))));
    const QString cached = cachedHospital(admissions, stationPatients);
    // One program of the run builds each size while the others that want it
    // wait for its file: programs building the 200,000-admission hospital at
    // once each spent half a minute of a core on the same rows, as many of
    // them as the run has cores. (Never stale while its builder lives: a
    // build on a busy machine takes longer than Qt's default of 30 s.)
    QLockFile building(cached + QStringLiteral(".lock"));
    if (!cached.isEmpty()) {
        building.setStaleLockTime(0);
        building.lock();
        if (QFile::exists(cached))
            building.unlock();
    }
    if (!cached.isEmpty() && QFile::exists(cached)) {
        db::Connection built;
        built.open(db::ConnectionSettings::sqlite(cached));
        db::copySqliteDatabase(built, *m_connection);
        const int detailed = qMin(admissions, kDetailed);
        for (int i = qMax(0, detailed - stationPatients); i < detailed; ++i)
            m_stationPatients.push_back(detailedAdmission(i));
    } else {
        // Building the hospital is no call of the program's: on a busy
        // machine its largest statements (hundreds of thousands of rows at
        // once) outlast the program's command timeout, which the measured
        // calls keep.
        const int timeout = m_connection->commandTimeout();
        m_connection->setCommandTimeout(3600);
        db::buildStandInDatabase(*m_connection, true);
        fill(qMin(admissions, kDetailed), stationPatients);
        addHistory(admissions - kDetailed);
        m_connection->setCommandTimeout(timeout);
        if (!cached.isEmpty()) {
            // Written under a name of its own, then moved in place whole: a
            // program that finds the file never reads half of it.
            const QString part = cached + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
            {
                db::Connection copy;
                copy.open(db::ConnectionSettings::sqlite(part));
                db::copySqliteDatabase(*m_connection, copy);
            }
            if (!QFile::rename(part, cached))
                QFile::remove(part);
        }
    }
    m_connection->counting().setRoundTripLatency(benchLatency());
    m_previousShared = db::hasShared() ? &db::shared() : nullptr;
    db::setShared(m_connection.get());
}

BenchHospital::~BenchHospital()
{
    if (db::hasShared() && &db::shared() == m_connection.get())
        db::setShared(m_previousShared);
}

void BenchHospital::fill(int admissions, int stationPatients)
{
    db::Connection &c = *m_connection;
    db::Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, STATUS) VALUES (?, ?, 'A')"),
              {stationID(), stationName()});
    const int rooms = (stationPatients + 1) / 2;
    for (int r = 0; r < rooms; ++r) {
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, RoomRate, Capacity, Status) "
                                 "VALUES (?, ?, ?, ?, 2, 'A')"),
                  {QStringLiteral("B%1").arg(r + 1, 3, 10, QLatin1Char('0')), stationID(),
                   r % 3 == 0 ? QStringLiteral("A") : QStringLiteral("B"), r % 3 == 0 ? 3500.0 : 2200.0});
    }

    const QDateTime today(QDate(2026, 12, 12), QTime(8, 0));
    for (int i = 0; i < admissions; ++i) {
        // Admissions number from 3000001; the last `stationPatients` are
        // still admitted at the benchmark station, the others discharged.
        const auto [idNum, hospNum] = detailedAdmission(i);
        const bool admitted = i >= admissions - stationPatients;
        const int bed = i - (admissions - stationPatients);
        const QString room = admitted ? QStringLiteral("B%1").arg(bed / 2 + 1, 3, 10, QLatin1Char('0'))
                                      : QStringLiteral("%1").arg(301 + i % 12);
        const QDateTime admittedOn = admitted ? today.addSecs(-3600LL * (6 + i % 240))
                                              : today.addDays(-30 - (admissions - i) / 10);
        if (i < 1500) {
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                                     "BirthDate, CivilStatus, BloodType, Address, City, Province, ZipCode) "
                                     "VALUES (?, ?, ?, ?, ?, ?, 'MARRIED', 'O+', ?, 'NORTHFIELD', 'EASTERN PROVINCE', '4100')"),
                      {hospNum, pick(kLastNames, i), pick(kFirstNames, i / 3), pick(kFirstNames, i / 7),
                       i % 2 ? QStringLiteral("M") : QStringLiteral("F"), QDate(1940 + i % 60, 1 + i % 12, 1 + i % 28),
                       QStringLiteral("%1 Maple Street").arg(1 + i % 300)});
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (HospNum, Philhealth) VALUES (?, ?)"),
                      {hospNum, i % 3 ? QStringLiteral("1") : QStringLiteral("0")});
        }
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, RoomID, HowAdmittedID, "
                                 "AccountNum, AdmittingDr, AttendingDr1, AttendingDr2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {idNum, hospNum, admittedOn, admitted ? QVariant() : QVariant(admittedOn.addDays(5)), room,
                   QString::number(1 + i % 4), i % 10 == 0 ? QStringLiteral("C0001") : hospNum, pick(kDoctors, i),
                   pick(kDoctors, i + 1), i % 4 == 0 ? QVariant(pick(kDoctors, i + 5)) : QVariant()});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, HospNum, AdmissionTypeID, PatientClass, VIP, "
                                 "TransplantID, DialysisID, DietID, PHICMembership, OkeyNS, OkeyLab, OkeyPH) "
                                 "VALUES (?, ?, ?, ?, ?, '0', '0', ?, ?, 1, 1, 1)"),
                  {idNum, hospNum, QString::number(1 + i % 4), i % 9 == 0 ? QStringLiteral("S") : QStringLiteral("P"),
                   i % 50 == 0 ? 1 : 0, pick(kDiets, i), i % 3 ? QVariant(QStringLiteral("EMPLOYED - PRIVATE")) : QVariant()});
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, HospNum, ADMDiagnosis, ChiefComplaint, "
                                 "AdmittingImpression, Height, Weight) VALUES (?, ?, ?, 'FEVER', ?, ?, ?)"),
                  {idNum, hospNum, pick(kDiagnoses, i), pick(kDiagnoses, i), 150 + i % 35, 50 + i % 40});
        for (int r = 0; r < 5; ++r) {
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                                     "Description, Amount, RequestDate, StationID, UserID, RecordStatus) "
                                     "VALUES (?, ?, ?, 'LB', 'L001', 'COMPLETE BLOOD COUNT', 350, ?, ?, '10231', ?)"),
                      {QStringLiteral("LB%1%2").arg(idNum).arg(r), idNum, hospNum, admittedOn.addSecs(3600 * r),
                       admitted ? stationID() : QStringLiteral("3MW"), r < 3 ? QStringLiteral("X") : QString()});
        }
        if (i % 10 == 5) {
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, OriginalRoomID, "
                                     "DestinationRoomID, TransDate, RecordStatus, UserID) VALUES (?, ?, '310', ?, ?, 'C', 'ADM0031')"),
                      {idNum, hospNum, room, admittedOn.addDays(1)});
        }
        if (admitted)
            m_stationPatients.push_back({idNum, hospNum});
    }
    transaction.commit();
}

void BenchHospital::addHistory(int admissions)
{
    if (admissions <= 0)
        return;
    // Written by the engine itself: numbers below the detailed ones, all
    // discharged years ago from the other wards.
    db::Connection &c = *m_connection;
    db::Transaction transaction(c);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) ")
                                .arg(admissions);
    const QString idNum = QStringLiteral("('1' || substr('000000' || i, -7))");
    const QString hospNum = QStringLiteral("('8' || substr('000000' || i, -7))");
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbMaster\" (HospNum, LastName, FirstName, Sex, BirthDate) "
                                         "SELECT %1, 'HISTORY' || i, 'PAT', CASE WHEN i % 2 = 1 THEN 'F' ELSE 'M' END, "
                                         "'1970-01-01 00:00:00' FROM n")
                              .arg(hospNum));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbPatient\" (IDNum, HospNum, AdmDate, DcrDate, RoomID, "
                                         "AccountNum, AttendingDr1) SELECT %1, %2, '2019-01-01 08:00:00', "
                                         "'2019-01-06 10:00:00', (301 + i % 12), %2, 'D0101' FROM n")
                              .arg(idNum, hospNum));
    c.runNative(numbers + QStringLiteral("INSERT INTO \"PATIENT_DATA.tbPatient2\" (IDNum, HospNum, PatientClass, DietID) "
                                         "SELECT %1, %2, 'P', 'D01' FROM n")
                              .arg(idNum, hospNum));
    for (int r = 0; r < 3; ++r)
        c.runNative(numbers + QStringLiteral("INSERT INTO \"STATION.tbNurseLogBook\" (RequestNum, IDNum, HospNum, RevenueID, "
                                             "ItemID, RequestDate, StationID, RecordStatus) SELECT 'H' || i || '-%1', %2, %3, "
                                             "'LB', 'L001', '2019-01-02 08:00:00', '3MW', 'X' FROM n")
                                  .arg(r)
                                  .arg(idNum, hospNum));
    for (int s = 0; s < 5; ++s)
        c.runNative(numbers + QStringLiteral("INSERT INTO \"INVENTORY.tbInvStockcard\" (SequenceNumber, RefNum, ItemID, "
                                             "LocationID, IDNum, HospNum, Quantity, Amount, TransDate, UserID) "
                                             "SELECT %1 * i + %2, 'PH' || i, 'H' || (i % 400), 'L01', %3, %4, -1, 25, "
                                             "'2019-01-03 08:00:00', 'PHA0004' FROM n")
                                  .arg(5)
                                  .arg(s + 1)
                                  .arg(idNum, hospNum));
    transaction.commit();
}

void BenchHospital::addLabResults(const Admission &admission, int values, int days)
{
    db::Connection &connection = *m_connection;
    db::Transaction fill(connection);
    for (int i = 0; i < values; ++i) {
        const int day = i % days;
        const int test = (i / days) % 20;
        const QString request = QStringLiteral("BL%1%2").arg(day, 2, 10, QLatin1Char('0')).arg(test / 5);
        connection.execute(
            db::Sql(QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IDNum, RequestNum, Section, ExamName, TestName, "
                                   "Result, Unit, NormalValues, ResultDate) VALUES (?, ?, ?, ?, ?, ?, 'mmol/L', '3.5 - 5.5', ?)"),
                    {admission.idNum, request, QLatin1String(kSections[test / 5]),
                     QStringLiteral("PANEL %1").arg(test / 5), QStringLiteral("TEST %1").arg(test, 2, 10, QLatin1Char('0')),
                     QString::number(3.5 + (i % 20) / 10.0),
                     QDateTime(QDate(2026, 11, 1).addDays(day), QTime(6 + i % 12, 0))}));
        if (connection.query(db::Sql(QStringLiteral("SELECT 1 FROM LABORATORY..TBLABLOGBOOK WHERE RequestNum = ?"),
                                     {request}))
                .eof())
            connection.execute(db::Sql(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, IDNum, ChargeSlip, "
                                                      "ExamID) VALUES (?, ?, ?, ?)"),
                                       {request, admission.idNum, QStringLiteral("CS-") + request,
                                        QStringLiteral("L%1").arg(test / 5)}));
    }
    fill.commit();
}

void BenchHospital::addLongStay(const Admission &admission)
{
    db::Connection &c = *m_connection;
    {
        db::Transaction fill(c);
        for (int i = 0; i < 500; ++i)
            c.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, Quantity, "
                                             "Amount, TransDate, UserID) VALUES (?, ?, 'NS', 'NS-NEB', 1, 180, ?, '10457')"),
                              {QStringLiteral("LS%1").arg(i, 6, 10, QLatin1Char('0')), admission.idNum,
                               QDateTime(QDate(2026, 11, 1).addDays(i / 20), QTime(i % 20, 0))}));
        for (int i = 0; i < 300; ++i)
            c.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNUM, TRANSDATE, BP, TEMPERATURE, PULSERATE, "
                                             "RESPRATE, O2Sat, NInitial) VALUES (?, ?, '120/80', '37.1', '82', '18', '98', '10231')"),
                              {admission.idNum, QDateTime(QDate(2026, 11, 1).addDays(i / 10), QTime(i % 10 * 2, 0))}));
        for (int i = 0; i < 200; ++i)
            c.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, Notes, UserID) "
                                             "VALUES (?, ?, '7-3', ?, '10231')"),
                              {admission.idNum, QDateTime(QDate(2026, 11, 1).addDays(i / 7), QTime(7 + i % 7, 0)),
                               QStringLiteral("Resting comfortably; vital signs taken, note %1.").arg(i)}));
        fill.commit();
    }
    addLabResults(admission, 100, 30);
}

int runFormBenchmarks(int argc, char **argv, const char *program, const std::function<void()> &beforeExit)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own heap and application object, with its style, as the
    // nurse runs it.
    sys::keepHeapPad();
    ui::Application application(argc, argv);
    ui::DialogScript::setFailureHandler([program](const QString &message) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(message));
        std::exit(1);
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The program has drawn its log-on window before a nurse's first action,
    // so the workstation's fonts are known by then: the first benchmark of a
    // brief run would otherwise count the font list's reading.
    QFontDatabase::families();
    // As the program's main: the polls and refresh timers of the windows
    // read on the background thread, on a connection of its own to the
    // bench hospital's file (an in-memory hospital has its reads run on the
    // window's thread, as the program would for one).
    db::BackgroundThread::start();
    // And the program's save watcher: a kept save's list is read again as
    // the click ends, a doubt asked about at the next save.
    ui::askBeforeSavingAgainAfterDoubt();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::BackgroundThread::stop();
    if (DrainedEvents *counter = drainedEvents())
        counter->print();
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND)
        std::fprintf(stderr, "%s: %lld steps counted\n", program, bench::StepCount::counted());
#endif
    if (beforeExit)
        beforeExit();
    return 0;
}
