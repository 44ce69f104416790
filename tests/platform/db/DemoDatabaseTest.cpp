// The demo hospital that a new installation starts with. The README hands its
// logins to demo users and every form shows its rows, so these tests hold the
// rows to what the program and the hospital's rules expect of them.

#include "support/StandInDatabase.h"

#include "components/clscurrentuser.h"
#include "platform/sys/Settings.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"

#include <QDateTime>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds the demo hospital and holds its rows to the program's own loaders, login and SQL rules.
// Every test gets a new fixture with its own database of demo rows, an empty settings store and
// reset modStart globals, so no test depends on another. The settings tests compare the rows with
// what the loader makes of them and with the keys and columns its macro lists name. The relational
// tests go through offenders(), which runs a query for rows that break a rule and hands the result
// to column(); an empty list is a pass. The login test signs in through clscurrentuser on the same
// connection.
QStringList column(const db::Recordset &rows, const QString &name)
{
    // Row order and duplicates are kept, so the size of the list is the number of rows; the
    // station test counts on that.
    QStringList values;
    for (int row = 0; row < rows.recordCount(); ++row)
        values << rows.value(row, name).toString();
    return values;
}

// The members are constructed before SetUp() runs, so the demo rows are already in place when the
// settings file is switched.
class DemoDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty settings store: the cipher key and the connection come from
        // their defaults, whatever this computer's user has stored.
        ASSERT_TRUE(m_settingsDir.isValid());
        // The folder is new, so this names a file that does not exist yet, which reads as a store
        // with nothing in it.
        sys::useSettingsFileForTests(m_settingsDir.filePath(QStringLiteral("settings.ini")));
        // The modStart globals outlive a single test. Clearing them here means that whatever a
        // test reads after loading came from this database.
        modStart::resetGlobalsForTests();
    }
    // Runs even when SetUp() or the test body stopped at a failed ASSERT, so the demo hospital's
    // globals do not leak into later tests of the same process.
    void TearDown() override { modStart::resetGlobalsForTests(); }

    /// Rows of a check query; a demo row that breaks a rule shows up by its key.
    QStringList offenders(const QString &tsql, const QString &keyColumn)
    {
        // keyColumn has to be a column of the result, under the name the query gives it. A query
        // whose natural key is called something else needs an alias, as the bed count below does
        // with "R.RoomID as IDNum".
        return column(m_db.connection().query(tsql), keyColumn);
    }

    // Declared before m_db, so it is destroyed after it; its destructor deletes the folder.
    QTemporaryDir m_settingsDir;
    testsupport::StandInDatabase m_db{{.withDemoRows = true}};
};

TEST_F(DemoDatabase, HospitalSettingsLoadAsAHospitalThatSwitchesNothing)
{
    // Exactly one row in each table leaves no doubt which row the values below came from.
    EXPECT_EQ(m_db.count(QStringLiteral("PATIENT_DATA..tbHospitalInfo")), 1);
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNursing_Settings")), 1);

    modStart::LoadHospitalSettings();

    EXPECT_EQ(modStart::CompanyName, QStringLiteral("St. Catherine Demo Hospital"));
    EXPECT_FALSE(modStart::CompanyAddress.isEmpty());
    EXPECT_EQ(modStart::ClientName, QStringLiteral("DEMO"));
    // The customer-hospital codes that switch forms, reports and checks.
    const QStringList switchingCodes = {
        QStringLiteral("ZORV"), QStringLiteral("HALCRET"), QStringLiteral("PELNO"), QStringLiteral("BDN"),
        QStringLiteral("ZQ"),   QStringLiteral("QEV"),     QStringLiteral("GAX"),   QStringLiteral("MORVA"),
        QStringLiteral("TRELM"), QStringLiteral("QEL"),    QStringLiteral("VOTA"),  QStringLiteral("JEQ"),
        QStringLiteral("ERM"),  QStringLiteral("BINTA"),   QStringLiteral("ZUB"),   QStringLiteral("GAJ"),
        QStringLiteral("TARVOD"), QStringLiteral("BELQ"),  QStringLiteral("PLOV"),  QStringLiteral("TIRSO")};
    // Guards against a renamed demo: a ClientName taken from this list would turn on one
    // customer's special behaviour for every demo user.
    EXPECT_FALSE(switchingCodes.contains(modStart::ClientName));
    EXPECT_FALSE(modStart::HalcretClient);
    EXPECT_EQ(modStart::RateForClinicalAssessment, QStringLiteral("A"));
    EXPECT_TRUE(modStart::IsShowAmount);
    EXPECT_TRUE(modStart::ShowForDischargeColor);
    EXPECT_EQ(modStart::AssessmentMaxItems, 10);
    // NoChargesAfterDOrder in the named settings confirms the station column.
    EXPECT_TRUE(modStart::NoRequestingAfterFinalNotice);

    // Read only after LoadHospitalSettings(), since the fixture has just reset the globals.
    const clsParameters &settings = modStart::Parameters();
    EXPECT_TRUE(settings.SaveErrLog());
    EXPECT_TRUE(settings.EnableNewMultiStationAccess());
    EXPECT_FALSE(settings.NurseOnMaintenance());
    EXPECT_FALSE(settings.NurseAutoLock()) << "the withdrawn row (status 0) must not lock the demo";
    EXPECT_EQ(settings.SystolicMax(), 250);
}

TEST_F(DemoDatabase, EverySettingsColumnTheLoaderReadsExists)
{
    // The loader skips a missing column without a word, leaving its flag off.
    QStringList hospitalColumns = {
        QStringLiteral("Company"), QStringLiteral("Address1"), QStringLiteral("Bygeneric"),
        QStringLiteral("MTSServerName"), QStringLiteral("PhoneNum"), QStringLiteral("Clientname"),
        QStringLiteral("CutoffClearanceTime"), QStringLiteral("CashStatRate"),
        QStringLiteral("RateForClinicalAssessment"), QStringLiteral("PSIOxygenComputationType"),
        QStringLiteral("AllowZeroOnHand")};
    // Columns outside the two macro lists are written out by hand here and above. One that the
    // loader starts to read on its own has to be added by hand too, while a new macro entry is
    // covered without a change to this test.
    QStringList nursingColumns = {QStringLiteral("AssessmentMaxItems"), QStringLiteral("NoRequestingAfterFinalNotice")};
// The semicolon belongs to the macro body, so each list entry expands to a complete statement that
// appends its column name. X is undefined and defined again to send the nursing entries to the
// other list.
#define X(global, column) hospitalColumns << QStringLiteral(column);
    MODSTART_HOSPITALINFO_FLAGS(X)
#undef X
#define X(global, column) nursingColumns << QStringLiteral(column);
    MODSTART_NURSING_FLAGS(X)
#undef X

    const db::Recordset hospital = m_db.rows(QStringLiteral("PATIENT_DATA..tbHospitalInfo"));
    for (const QString &name : hospitalColumns)
        EXPECT_TRUE(hospital.hasField(name)) << name.toStdString();
    const db::Recordset nursing = m_db.rows(QStringLiteral("STATION..tbNursing_Settings"));
    for (const QString &name : nursingColumns)
        EXPECT_TRUE(nursing.hasField(name)) << name.toStdString();
}

TEST_F(DemoDatabase, EveryNamedSettingRowUsesAKeyTheProgramKnows)
{
    // A misspelt key is ignored without a word, so the demo would silently
    // run without the setting it meant to show.
    QSet<QString> known = {QStringLiteral("NurseAllowZeroOnHand"), QStringLiteral("NurseOnMaintenance")};
// The trailing "..." lets one X serve all three lists, whatever their entries carry after the key.
// The empty text is taken out of the set afterwards, so a row with a blank Field fails the test.
#define X(property, key, ...) known.insert(QStringLiteral(key));
    CLSPARAMETERS_FLAGS(X)
    CLSPARAMETERS_NUMBERS(X)
    CLSPARAMETERS_TEXTS(X)
#undef X
    known.remove(QString());

    // No filter on status, so withdrawn rows must carry a known key as well.
    const db::Recordset rows = m_db.rows(QStringLiteral("STATION..tbNurseSetup"));
    // Without a minimum, an empty table would pass the loop below with nothing checked.
    ASSERT_GE(rows.recordCount(), 24);
    for (const QString &key : column(rows, QStringLiteral("Field")))
        EXPECT_TRUE(known.contains(key)) << key.toStdString();
}

TEST_F(DemoDatabase, TwoActiveStationsWithRoomsAndOneClosed)
{
    const QStringList active = column(
        m_db.rows(QStringLiteral("BUILD_FILE..tbcoStation"), QStringLiteral("STATUS = ?"), {QStringLiteral("A")}),
        QStringLiteral("StationID"));
    EXPECT_EQ(active.size(), 2);
    // At least one closed station gives the station filters something to leave out.
    EXPECT_GE(m_db.count(QStringLiteral("BUILD_FILE..tbcoStation"), QStringLiteral("STATUS <> ?"), {QStringLiteral("A")}), 1);
    for (const QString &station : active)
        EXPECT_GE(m_db.count(QStringLiteral("BUILD_FILE..tbCoRoom"), QStringLiteral("StationID = ?"), {station}), 4)
            << station.toStdString();

    // The left joins keep every room, so a missing station or room class shows as a null key on
    // the right and the room is reported. A closed station passes here, as its status is not asked
    // for.
    EXPECT_EQ(offenders(QStringLiteral("select R.RoomID from BUILD_FILE..tbCoRoom R "
                                       "left join BUILD_FILE..tbCoStation S on S.StationID = R.StationID "
                                       "left join BUILD_FILE..tbCoRoomClass C on C.RoomClassID = R.RoomClassID "
                                       "where S.StationID is null or C.RoomClassID is null"),
                        QStringLiteral("RoomID")),
              QStringList());
}

TEST_F(DemoDatabase, EveryAdmittedPatientLiesInARoomOfAnActiveStation)
{
    // Goes between the joins and a check's own condition, hence the leading space and the " and
    // ..." that follows it. An admission without a discharge date counts as a patient still in the
    // house.
    const QString admitted = QStringLiteral(" where P.DcrDate is null");
    ASSERT_GE(m_db.count(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("DcrDate is null")), 24);

    // Room and station of the patient list; the patient master, billing row and
    // history that the workspace header reads; the doctors on the admission.
    struct Check
    {
        const char *rule;
        // Conditions on a joined table stand in its "on" clause: with S.STATUS = 'A' there, a room
        // of a closed station leaves S null and its patient is reported. The isnull() test catches
        // a missing history, a null diagnosis and a blank one alike. In the bed count, three
        // patients in a room of capacity 2 give 3 > 2 and the room is listed, while empty rooms
        // drop out in the inner join.
        QString tsql;
    } checks[] = {
        {"room of an active station",
         QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                        "left join BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID "
                        "left join BUILD_FILE..tbCoStation S on S.StationID = R.StationID and S.STATUS = 'A'")
             + admitted + QStringLiteral(" and S.StationID is null")},
        {"patient master",
         QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                        "left join PATIENT_DATA..tbMaster M on M.HospNum = P.HospNum")
             + admitted + QStringLiteral(" and M.HospNum is null")},
        {"billing row",
         QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                        "left join PATIENT_DATA..tbPatient2 B on B.IDNum = P.IDNum")
             + admitted + QStringLiteral(" and B.IDNum is null")},
        {"history with an admitting diagnosis",
         QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                        "left join PATIENT_DATA..tbPatientHistory H on H.IDNum = P.IDNum")
             + admitted + QStringLiteral(" and isnull(H.ADMDiagnosis, '') = ''")},
        {"attending and admitting doctors on file",
         QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                        "left join BUILD_FILE..tbCoDoctor A on A.DoctorID = P.AttendingDr1 "
                        "left join BUILD_FILE..tbCoDoctor D on D.DoctorID = P.AdmittingDr")
             + admitted + QStringLiteral(" and (A.DoctorID is null or D.DoctorID is null)")},
        {"no more patients than beds",
         QStringLiteral("select R.RoomID as IDNum from BUILD_FILE..tbCoRoom R "
                        "join PATIENT_DATA..tbPatient P on P.RoomID = R.RoomID and P.DcrDate is null "
                        "group by R.RoomID, R.Capacity having count(*) > R.Capacity")},
    };
    // All checks share one key column, and the rule's text tells which of them failed.
    for (const Check &check : checks)
        EXPECT_EQ(offenders(check.tsql, QStringLiteral("IDNum")), QStringList()) << check.rule;

    // The wards are named outright, so a changed station code finds no patients and fails the
    // minimum below.
    for (const QString &station : {QStringLiteral("3MW"), QStringLiteral("4SW")}) {
        const db::Recordset patients = m_db.connection().query(
            QStringLiteral("select P.IDNum, P.AdmDate from PATIENT_DATA..tbPatient P "
                           "join BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID "
                           "where P.DcrDate is null and R.StationID = ?"),
            {station});
        EXPECT_GE(patients.recordCount(), 10) << station.toStdString();
        for (int row = 0; row < patients.recordCount(); ++row) {
            const QDateTime admittedAt = patients.value(row, QStringLiteral("AdmDate")).toDateTime();
            // Qt sorts an invalid date-time before every valid one, so the comparison alone would
            // let an empty or unreadable admission date through.
            EXPECT_TRUE(admittedAt.isValid() && admittedAt <= QDateTime::currentDateTime())
                << patients.value(row, QStringLiteral("IDNum")).toString().toStdString();
        }
    }
}

TEST_F(DemoDatabase, DischargedAdmissionsAndOutPatientVisits)
{
    EXPECT_GE(m_db.count(QStringLiteral("PATIENT_DATA..tbPatient"),
                         QStringLiteral("DcrDate is not null and BillingDate is not null")),
              2);
    // Out-patient visits are told apart by the "B" at the end of their number.
    const QStringList visits = column(m_db.rows(QStringLiteral("PATIENT_DATA..tbOutPatient")), QStringLiteral("IDNum"));
    // With no visits the loop below would prove nothing.
    ASSERT_FALSE(visits.isEmpty());
    for (const QString &visit : visits)
        EXPECT_TRUE(visit.endsWith(QLatin1Char('B'))) << visit.toStdString();
    // Only admissions that name an out-patient visit are looked at. O.ERNUM is null both when the
    // visit does not exist and when it exists without that number, so either case is reported.
    EXPECT_EQ(offenders(QStringLiteral("select P.IDNum from PATIENT_DATA..tbPatient P "
                                       "left join PATIENT_DATA..tbOutPatient O on O.IDNum = P.OPDIDNUM "
                                       "where isnull(P.OPDIDNUM, '') <> '' and O.ERNUM is null"),
                        QStringLiteral("IDNum")),
              QStringList());
}

TEST_F(DemoDatabase, DemoNursesLogInWithTheCodesTheReadmeGives)
{
    struct Login
    {
        QString employee;
        QString accessCode;
        // "ALL" stands for no single ward and has no row among the stations, which is why the
        // lookup at the end of the loop passes over it.
        QString station;
        QString rights; ///< a right the nurse holds, or "-" for one the nurse lacks
    } logins[] = {
        {QStringLiteral("10231"), QStringLiteral("482913"), QStringLiteral("3MW"), QStringLiteral("1")},
        {QStringLiteral("10457"), QStringLiteral("735140"), QStringLiteral("4SW"), QStringLiteral("1")},
        {QStringLiteral("10019"), QStringLiteral("260418"), QStringLiteral("ALL"), QStringLiteral("18")},
        {QStringLiteral("10562"), QStringLiteral("918273"), QStringLiteral("3MW"), QStringLiteral("1")},
        {QStringLiteral("10005"), QStringLiteral("604592"), QStringLiteral("ALL"), QStringLiteral("29")},
        {QStringLiteral("10678"), QStringLiteral("554201"), QStringLiteral("4SW"), QStringLiteral("-")},
        {QStringLiteral("20011"), QStringLiteral("307755"), QStringLiteral("ALL"), QStringLiteral("1")},
    };
    for (const Login &login : logins) {
        SCOPED_TRACE(login.employee.toStdString());
        // A new object for each login, so nothing carries over from the nurse before.
        clscurrentuser user;
        user.PasswordDeptCode = QStringLiteral("16");
        user.adoptConnection(m_db.connection());
        // A failed ASSERT ends the whole test, so the logins after this one are not tried.
        ASSERT_TRUE(user.login(login.employee, login.accessCode));
        EXPECT_EQ(user.Station(), login.station);
        EXPECT_FALSE(user.employeename().trimmed().isEmpty());
        // The right code with one more digit must be refused, which a comparison of only the first
        // digits would miss. It comes after the checks of station and name, so those speak of the
        // login that succeeded.
        EXPECT_FALSE(user.login(login.employee, login.accessCode + QLatin1Char('0')));

        const QString rights = m_db.rows(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeID = ?"),
                                         {login.employee})
                                   .text(QStringLiteral("EmployeeRights"));
        ASSERT_TRUE(rights.startsWith(QLatin1Char('|')));
        // The text starts with the separator, so "|1|18" splits into an empty part, "1" and "18",
        // and mid(1) drops the empty one. Comparing whole codes keeps "18" from passing for "1".
        const QStringList codes = rights.split(QLatin1Char('|')).mid(1);
        if (login.rights == QStringLiteral("-"))
            EXPECT_FALSE(codes.contains(QStringLiteral("1"))) << "the attendant must not request exams";
        else
            EXPECT_TRUE(codes.contains(login.rights));
        if (login.station != QStringLiteral("ALL")) {
            EXPECT_EQ(m_db.count(QStringLiteral("BUILD_FILE..tbCoStation"), QStringLiteral("StationID = ? and STATUS = 'A'"),
                                 {login.station}),
                      1);
        }
    }

    // Only the supervisor may approve; the float nurse works at both wards.
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseUserRights"), QStringLiteral("EmployeeRights like ?"),
                         {QStringLiteral("%|29%")}),
              1);
    // The login gives this nurse one station, 3MW; the two active rows here are what open both
    // wards.
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseStationRights"), QStringLiteral("EmployeeID = ? and Status = 'A'"),
                         {QStringLiteral("10562")}),
              2);

    // The pharmacist has an employee record but no nursing access.
    clscurrentuser pharmacist;
    // Set up exactly as for the nurses above, so the refusal comes from the demo's rows and not
    // from a missing department code or connection.
    pharmacist.PasswordDeptCode = QStringLiteral("16");
    pharmacist.adoptConnection(m_db.connection());
    EXPECT_FALSE(pharmacist.login(QStringLiteral("30120"), QStringLiteral("112358")));
}

} // namespace
