// The idle lock: the elapsed-time text, the main window's idle timer on a
// clock of the test's own, and the stand-by screen's unlock, which keeps the
// present login until a nurse with access to the station has logged in.

#include "support/AppFixture.h"

#include "components/ComponentFactory.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "components/frmLogin.h"
#include "patient_list/frmPatientList.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/StandInDatabase.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "startup/ElapseTimer.h"
#include "startup/frmStandBy.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"
#include "support/DuringWait.h"
#include "support/FaultSeam.h"
#include "support/OtherProgramLock.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include <optional>

namespace {

const QDateTime startOfShift(QDate(2026, 12, 12), QTime(7, 0));

TEST(ElapseTimerTest, FormatsTheTimeGoneBy)
{
    struct Case
    {
        qint32 seconds;
        qint32 mode;
        const char *text;
    } cases[] = {
        {5, 1, "05"},      {125, 1, "05"},
        {59, 2, "0"},      {60, 2, "1"},    {3599, 2, "59"}, {3600, 2, "00"}, {3660, 2, "61"},
        {7199, 3, "1"},
        {45, 4, "45"},     {125, 4, "2 min 05"}, {3725, 4, "1 hr 2 min 05"},
        {125, 0, ""},      {125, 5, ""},
    };
    modStart::setLocalClockForTests([] { return startOfShift; });
    const ElapseTimer timer;
    for (const Case &c : cases)
        EXPECT_EQ(timer.Elapsed(startOfShift.addSecs(-c.seconds), c.mode), QString::fromLatin1(c.text))
            << c.seconds << " s, mode " << c.mode;
    modStart::resetAutoLockForTests();
}

/// The demo hospital on disk, HARPER (10231) logged in at the 3rd-floor ward
/// with two companion components, and the main window. A nurse who unlocks
/// logs in on a second connection to the same database, so the test sees
/// which connection everything works on.
class IdleLockTest : public testsupport::AppTest
{
protected:
    IdleLockTest() : AppTest(testsupport::StandInDatabase::Options{true, true})
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.7.41"));
        second.open(db::ConnectionSettings::sqlite(db.filePath()));
        ComponentFactory::instance().restoreDefaults();
        db::Connection *connection = &second;
        ComponentFactory::instance().registerClass(QStringLiteral("clscurrentuser"), [connection] {
            auto holder = std::make_unique<ForeignComponent<clscurrentuser>>(QStringLiteral("clscurrentuser"));
            holder->object->adoptConnection(*connection);
            return holder;
        });
        modStart::setLocalClockForTests([this] { return now; });
    }

    ~IdleLockTest() override
    {
        ui::Forms::unloadAll();
        modStart::resetStartupForTests();
        modStart::resetAutoLockForTests();
        ComponentFactory::instance().restoreDefaults();
        db::setShared(&db.connection());
    }

    void SetUp() override
    {
        ASSERT_TRUE(logIn(QStringLiteral("10231"), QStringLiteral("482913")));
        modStart::IsConnected = true;
        modStart::StationID = QStringLiteral("3MW");
        modStart::StationName = QStringLiteral("MEDICAL WARD - 3RD FLOOR");

        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610424")));
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }

    void setAutoLock(bool on)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = 'NurseAutoLock' AND status = '1'"),
                {on ? QStringLiteral("1") : QStringLiteral("0")});
        modStart::LoadHospitalSettings();
    }

    frmPatientList &openMainWindow()
    {
        frmPatientList &window = frmPatientList::showForStation();
        ui::activateForm(&window);
        return window;
    }

    void advance(int seconds) { now = now.addSecs(seconds); }

    /// Everything works on this connection: the program's, the login's and
    /// the components'.
    void expectWorkingOn(db::Connection &connection, const QString &employeeCode)
    {
        EXPECT_EQ(&db::shared(), &connection);
        ASSERT_NE(modStart::CurrentUser, nullptr);
        EXPECT_EQ(&modStart::CurrentUser->sqlconnection(), &connection);
        EXPECT_EQ(modStart::CurrentUser->EmployeeCode(), employeeCode);
        EXPECT_EQ(modStart::PatientSearch->connection(), &connection);
        EXPECT_EQ(modStart::CodeSearch->connection(), &connection);
        EXPECT_TRUE(modStart::IsConnected);
    }

    static void scriptLogin(ui::DialogScript &script, const QString &code, const QString &accessCode)
    {
        script.onModal(QStringLiteral("frmLogin"), [code, accessCode](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(code);
            login.txtAccessCode->setText(accessCode);
            login.cmdOK->click();
        });
    }

    db::Connection second;
    QDateTime now = startOfShift;
};

TEST_F(IdleLockTest, WithoutTheSettingNothingIsStampedAndTheTimerStaysOff)
{
    setAutoLock(false);
    frmPatientList &window = openMainWindow();
    QTest::keyClick(&window, Qt::Key_Down);
    modStart::TouchAutoLock();
    EXPECT_FALSE(window.tmrIdle->isActive());
    EXPECT_FALSE(modStart::LastActivityTime.isValid());
}

TEST_F(IdleLockTest, LocksAMinuteAfterTheLastActivityAndTheSameNurseUnlocks)
{
    setAutoLock(true);
    frmPatientList &window = openMainWindow();
    ASSERT_TRUE(window.tmrIdle->isActive());
    EXPECT_EQ(window.tmrIdle->interval(), 1000);
    EXPECT_EQ(modStart::LastActivityTime, startOfShift);

    ui::DialogScript script;
    advance(30);
    QTest::keyClick(&window, Qt::Key_Down); // the nurse is still there
    EXPECT_EQ(modStart::LastActivityTime, now);
    advance(59);
    window.tmrIdle_Timer();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(window.tmrIdle->isActive());

    advance(1);
    script.onModal(QStringLiteral("frmStandBy"), [&](QDialog &form) {
        auto &standBy = static_cast<frmStandBy &>(form);
        EXPECT_FALSE(window.tmrIdle->isActive());
        EXPECT_TRUE(window.mnuLock->isChecked());
        // Neither Escape nor the window closes the screen.
        QTest::keyClick(&standBy, Qt::Key_Escape);
        standBy.close();
        EXPECT_TRUE(standBy.isVisible());
        advance(15);
        standBy.cmdOK->click();
        EXPECT_FALSE(standBy.isVisible());
    });
    scriptLogin(script, QStringLiteral("10231"), QStringLiteral("482913"));
    window.tmrIdle_Timer();

    EXPECT_TRUE(window.tmrIdle->isActive());
    EXPECT_EQ(modStart::LastActivityTime, now);
    EXPECT_EQ(window.StatusBar1Name->text(), QStringLiteral("HARPER, ELLEN GRACE"));
    expectWorkingOn(second, QStringLiteral("10231"));
}

// A wait for the database that the nurse watches (another program's lock,
// here for the whole command timeout) is not idleness: the idle lock counts
// from its end, and the message it ends in is not covered by the stand-by
// screen.
TEST_F(IdleLockTest, AWaitTheNurseWatchedIsNotIdleness)
{
    setAutoLock(true);
    frmPatientList &window = openMainWindow();
    db.connection().setCommandTimeout(1);
    ui::DatabaseWait wait;
    testsupport::DuringWait during(wait, [this] { advance(90); });
    {
        db::LockHolder lock(db.filePath(), 10000);
        ASSERT_TRUE(lock.holds());
        EXPECT_THROW(db.connection().execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = value WHERE 1 = 0")),
                     db::DbError);
    }
    ASSERT_TRUE(during.acted()) << "the wait was not shown";
    EXPECT_EQ(modStart::LastActivityTime, now);
    ui::DialogScript script;
    advance(59);
    window.tmrIdle_Timer();
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_FALSE(window.mnuLock->isChecked());
}

TEST_F(IdleLockTest, AnotherNurseWhoUnlocksBecomesTheCurrentUserEverywhere)
{
    setAutoLock(true);
    frmPatientList &window = openMainWindow();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmStandBy"), [](QDialog &form) { static_cast<frmStandBy &>(form).cmdOK->click(); });
    scriptLogin(script, QStringLiteral("10562"), QStringLiteral("918273")); // WALSH, also of 3MW
    window.mnuLock->trigger();

    EXPECT_EQ(window.StatusBar1Name->text(), QStringLiteral("WALSH, NORA JEAN"));
    expectWorkingOn(second, QStringLiteral("10562"));
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), QStringLiteral("2610424"));
    EXPECT_EQ(modStart::StationID, QStringLiteral("3MW"));
}

TEST_F(IdleLockTest, ANurseOfEveryStationUnlocksAnyStation)
{
    modStart::StationID = QStringLiteral("4SW");
    frmPatientList &window = openMainWindow();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmStandBy"), [](QDialog &form) { static_cast<frmStandBy &>(form).cmdOK->click(); });
    scriptLogin(script, QStringLiteral("10019"), QStringLiteral("260418")); // BENNETT, ALL
    window.mnuLock->trigger();
    expectWorkingOn(second, QStringLiteral("10019"));
}

TEST_F(IdleLockTest, NoLoginOrNoAccessKeepsTheStationLockedUnderThePresentLogin)
{
    setAutoLock(true);
    frmPatientList &window = openMainWindow();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmStandBy"), [&](QDialog &form) {
        auto &standBy = static_cast<frmStandBy &>(form);
        standBy.cmdOK->click(); // the login dialog is left
        EXPECT_TRUE(standBy.isVisible());
        expectWorkingOn(db.connection(), QStringLiteral("10231"));

        standBy.cmdOK->click(); // FINCH of the 4th floor, who stays
        EXPECT_TRUE(standBy.isVisible());
        expectWorkingOn(db.connection(), QStringLiteral("10231"));
        EXPECT_FALSE(window.tmrIdle->isActive());

        standBy.cmdOK->click(); // HARPER again
        EXPECT_FALSE(standBy.isVisible());
    });
    script.onModal(QStringLiteral("frmLogin"),
                   [](QDialog &form) { static_cast<frmLogin &>(form).cmdCancel->click(); });
    scriptLogin(script, QStringLiteral("10678"), QStringLiteral("554201"));
    script.answer(ui::vbOK).answer(ui::vbNo);
    scriptLogin(script, QStringLiteral("10231"), QStringLiteral("482913"));
    window.mnuLock->trigger();

    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Sorry, you don't have access to station 3MW."),
                                              QStringLiteral("Would you like to exit from the station?")}));
    EXPECT_EQ(script.shown()[3].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[3].title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown()[4].buttons, ui::vbYesNo);
    EXPECT_EQ(script.shown()[4].defaultButton, 2) << "Enter keeps the station locked";
    EXPECT_EQ(script.shown()[4].icon, ui::vbQuestion);
    EXPECT_EQ(script.shown()[4].title, QStringLiteral("Confirmation"));
    expectWorkingOn(second, QStringLiteral("10231"));
    EXPECT_TRUE(window.tmrIdle->isActive());
}

TEST_F(IdleLockTest, ANurseWithoutAccessMayLeaveTheStation)
{
    frmPatientList &window = openMainWindow();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmStandBy"), [](QDialog &form) {
        static_cast<frmStandBy &>(form).cmdOK->click();
        EXPECT_FALSE(form.isVisible());
    });
    scriptLogin(script, QStringLiteral("10678"), QStringLiteral("554201"));
    script.answer(ui::vbOK).answer(ui::vbYes);
    const QPointer<frmPatientList> guard(&window);
    window.mnuLock->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Sorry, you don't have access to station 3MW."),
                                              QStringLiteral("Would you like to exit from the station?")}));
    EXPECT_FALSE(guard);
    EXPECT_FALSE(frmPatientList::loaded());
    EXPECT_FALSE(ui::isLoaded<frmStandBy>());
    // The nurse at the keyboard goes on as herself.
    ASSERT_NE(modStart::CurrentUser, nullptr);
    EXPECT_EQ(modStart::CurrentUser->EmployeeCode(), QStringLiteral("10678"));
    EXPECT_EQ(&db::shared(), &second);
}


/// A window of the station opened over the patient list, with a box the
/// nurse types in.
class TypedStationWindow : public ui::Form
{
public:
    TypedStationWindow()
    {
        setObjectName(QStringLiteral("frmTypedStationWindow"));
        box = new QLineEdit(this);
        guardUnsavedWork(ui::unsavedTyping(this));
    }
    QLineEdit *box;
};

/// The station log's unlock lines, oldest first: who unlocked, and what
/// the line says.
QStringList unlockLines(testsupport::StandInDatabase &db)
{
    QStringList lines;
    const db::Recordset rows = db.connection().query(
        QStringLiteral("SELECT UserID, Remarks, StationID FROM STATION..tbStationLogs WHERE Remarks LIKE 'Unlock%' ORDER BY LogID"));
    for (const auto &row : rows.rows())
        lines << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') + row.at(2).toString();
    return lines;
}

// Typing left on the screen at the lock is the logged-in nurse's: the same
// nurse unlocks to it without a word; another is told whose it is and
// chooses, Enter keeping the station locked for its nurse; a take-over, like
// every unlock, is a line of the station log; the stand-by screen says whose
// station it is.
TEST_F(IdleLockTest, AnotherNursesUnlockIsToldWhoseTypingIsOnTheScreenAndChooses)
{
    frmPatientList &window = openMainWindow();
    auto *typed = new TypedStationWindow;
    const QPointer<TypedStationWindow> station(typed);
    typed->setWindowTitle(QStringLiteral("Nursing Services"));
    typed->show();
    typed->box->setText(QStringLiteral("PATIENT RESTING"));

    const QString takeOver = QStringLiteral(
        "HARPER, ELLEN GRACE's unsaved entries are on the screen (Nursing Services).\n\n"
        "Do you wish to take them over? What you save is stored under your name, and the station log records that "
        "you took them over. No keeps the station locked for HARPER, ELLEN GRACE.");
    ui::DialogScript script;
    QString standByName;
    bool lockedAfterEnter = false;
    script.onModal(QStringLiteral("frmStandBy"), [&](QDialog &form) {
        auto &standBy = static_cast<frmStandBy &>(form);
        standByName = standBy.Label1->text();
        standBy.cmdOK->click(); // WALSH, Enter on the question
        lockedAfterEnter = standBy.isVisible() && station && station->box->text() == QLatin1String("PATIENT RESTING");
        expectWorkingOn(db.connection(), QStringLiteral("10231"));
        standBy.cmdOK->click(); // WALSH again, Yes
        EXPECT_FALSE(standBy.isVisible());
    });
    scriptLogin(script, QStringLiteral("10562"), QStringLiteral("918273"));
    script.pressOnBox(Qt::Key_Return);
    scriptLogin(script, QStringLiteral("10562"), QStringLiteral("918273"));
    script.answer(ui::vbYes);
    window.mnuLock->trigger();

    EXPECT_EQ(standByName, QStringLiteral("Logged in: HARPER, ELLEN GRACE"));
    EXPECT_TRUE(lockedAfterEnter);
    EXPECT_EQ(script.messages(), (QStringList{takeOver, takeOver}));
    EXPECT_EQ(script.shown()[2].defaultButton, 2) << "Enter keeps the station locked for its nurse";
    expectWorkingOn(second, QStringLiteral("10562"));
    ASSERT_TRUE(station);
    EXPECT_EQ(station->box->text(), QStringLiteral("PATIENT RESTING"));
    EXPECT_EQ(unlockLines(db), (QStringList{QStringLiteral(
                  "10562|Unlock: took over the unsaved entries of 10231 HARPER, ELLEN GRACE (Nursing Services)|3MW")}));

    // WALSH's own typing, and WALSH herself back: no question, a plain line.
    ui::DialogScript again;
    again.onModal(QStringLiteral("frmStandBy"), [](QDialog &form) { static_cast<frmStandBy &>(form).cmdOK->click(); });
    scriptLogin(again, QStringLiteral("10562"), QStringLiteral("918273"));
    window.mnuLock->trigger();
    EXPECT_TRUE(again.messages().isEmpty()) << again.messages().join(u'|').toStdString();
    EXPECT_EQ(unlockLines(db).value(1), QStringLiteral("10562|Unlock|3MW"));
    delete station.data();
}

// A nurse of another ward is refused the unlock. Leaving the station takes
// every window of the station with it, or none; typing of the logged-in
// nurse on the screen is never hers to be asked about: the station stays
// locked, its typing as it was, and the program goes on.
TEST_F(IdleLockTest, ARefusedNurseIsNeverAskedAboutAnotherNursesTyping)
{
    const QString refused = QStringLiteral("Sorry, you don't have access to station 3MW.");
    frmPatientList &window = openMainWindow();
    const QPointer<frmPatientList> list(&window);
    auto *typed = new TypedStationWindow;
    const QPointer<TypedStationWindow> station(typed);
    typed->setWindowTitle(QStringLiteral("Nursing Services"));
    typed->show();
    typed->box->setText(QStringLiteral("500 MG"));

    ui::DialogScript script;
    bool locked = false;
    script.onModal(QStringLiteral("frmStandBy"), [&](QDialog &form) {
        auto &standBy = static_cast<frmStandBy &>(form);
        standBy.cmdOK->click(); // FINCH of the 4th floor
        locked = standBy.isVisible() && list && station && station->box->text() == QLatin1String("500 MG");
        expectWorkingOn(db.connection(), QStringLiteral("10231"));
        standBy.cmdOK->click(); // HARPER herself
    });
    scriptLogin(script, QStringLiteral("10678"), QStringLiteral("554201"));
    script.answer(ui::vbOK).answer(ui::vbOK);
    scriptLogin(script, QStringLiteral("10231"), QStringLiteral("482913"));
    window.mnuLock->trigger();

    EXPECT_TRUE(locked);
    EXPECT_EQ(script.messages(),
              (QStringList{refused, QStringLiteral("The station stays locked: HARPER, ELLEN GRACE's unsaved entries are "
                                                   "on the screen (Nursing Services).")}));
    EXPECT_TRUE(list);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->box->text(), QStringLiteral("500 MG"));
    expectWorkingOn(second, QStringLiteral("10231"));
    delete station.data();
}

/// The file's identity on the disk: a file replaced under its name has another.
quint64 inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

// The stand-by screen's UNLOCK while another program (a process of its own)
// holds the station's demo file locked, the workspace open on it: the
// log-on waits within its one bound and says the database is busy, or her
// Escape gives it up at once; the station stays locked under the present
// login, and the file keeps its rows and its place on the disk. Once the
// lock is gone the same nurse unlocks on it.
TEST_F(IdleLockTest, AnUnlockBehindAnotherProgramsLockKeepsTheDemoFile)
{
    // The station's file is a demo hospital this program made.
    db.connection().runNative(QStringLiteral("PRAGMA application_id = 1314079821")); // "NSDM"
    db.connection().runNative(QStringLiteral("PRAGMA user_version = %1").arg(db::standInSchemaVersion()));
    ASSERT_TRUE(db::isDemoDatabase(db.filePath()));
    ASSERT_FALSE(db::ensureDemoDatabase(db.filePath())) << "the station's file is not taken as a sound demo";
    db.exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES ('KeptRow', '1', '1')"));
    const quint64 inode = inodeOf(db.filePath());
    sys::setConnectionSettings(db::ConnectionSettings::sqlite(db.filePath()));
    constexpr int kBoundSeconds = 2;
    ComponentFactory::instance().registerClass(QStringLiteral("clscurrentuser"), [] {
        auto holder = std::make_unique<ForeignComponent<clscurrentuser>>(QStringLiteral("clscurrentuser"));
        holder->object->sqlconnection().setConnectionTimeout(kBoundSeconds);
        return holder;
    });
    setAutoLock(true);
    openMainWindow();

    ui::DatabaseWait wait;
    std::optional<testsupport::OtherProgramLock> other;
    std::optional<testsupport::DuringWait> during;
    QStringList lines;
    qint64 waitedOut = 0;
    qint64 escaped = 0;
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmStandBy"), [&](QDialog &form) {
        auto &standBy = static_cast<frmStandBy &>(form);
        other.emplace(db.filePath());
        ASSERT_TRUE(other->holds());
        standBy.cmdOK->click(); // waited out
        standBy.cmdOK->click(); // Escape
        EXPECT_TRUE(standBy.isVisible());
        expectWorkingOn(db.connection(), QStringLiteral("10231"));
        other->release();
        EXPECT_EQ(inodeOf(db.filePath()), inode);
        standBy.cmdOK->click(); // the lock gone
        EXPECT_FALSE(standBy.isVisible());
    });
    const auto tryLogIn = [&](qint64 &waited, bool escape) {
        script.onModal(QStringLiteral("frmLogin"), [&, escape](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(QStringLiteral("10231"));
            login.txtAccessCode->setText(QStringLiteral("482913"));
            during.emplace(wait, [&login, escape] {
                if (escape)
                    testsupport::realKey(&login, Qt::Key_Escape);
            });
            QElapsedTimer clock;
            clock.start();
            login.cmdOK->click();
            waited = clock.elapsed();
            EXPECT_TRUE(login.isVisible());
            EXPECT_EQ(login.txtAccessCode->text(), QStringLiteral("482913"));
            EXPECT_TRUE(during->acted());
            lines << during->lines();
            login.cmdCancel->click();
        });
    };
    tryLogIn(waitedOut, false);
    script.answer(ui::vbOK);
    tryLogIn(escaped, true);
    scriptLogin(script, QStringLiteral("10231"), QStringLiteral("482913"));
    frmPatientList::showForStation().mnuLock->trigger();

    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_EQ(script.messages().first(), QStringLiteral("Cannot connect to the database.\r\n\r\n") + db::policy::busyWords());
    EXPECT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_GE(waitedOut, kBoundSeconds * 1000 - 50);
    EXPECT_LT(waitedOut, kBoundSeconds * 1000 + 8000);
    for (const QString &line : std::as_const(lines))
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Connecting to the database server .* [0-%1] s \\(at most %1 s\\)$").arg(kBoundSeconds))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
    ASSERT_NE(modStart::CurrentUser, nullptr);
    EXPECT_EQ(modStart::CurrentUser->EmployeeCode(), QStringLiteral("10231"));
    EXPECT_EQ(&db::shared(), &modStart::CurrentUser->sqlconnection());
    EXPECT_EQ(inodeOf(db.filePath()), inode);
    EXPECT_EQ(db.connection().query(QStringLiteral("SELECT count(*) FROM STATION..tbNurseSetup WHERE Field = 'KeptRow'")).value(0, 0).toInt(), 1);
    EXPECT_EQ(QDir(QFileInfo(db.filePath()).absolutePath()).entryList({QStringLiteral("*.damaged-*")}, QDir::Files), QStringList());
}

} // namespace
