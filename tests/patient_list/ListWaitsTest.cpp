// The station's list while another program holds the database locked: its
// polls and its read on coming back to the list run off the window's
// thread, which takes the nurse's keys at once all the while; they say
// nothing and leave the screen as it was, and the list reads again as soon
// as the database answers. A search the nurse asked for waits out the
// timeout, never behind a poll, and keeps the rows it had, saying so. The
// error log's row of a busy message is written once the lock ends.

#include "PatientListFixture.h"

#include "support/FaultSeam.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/DbError.h"
#include "platform/db/LogRowQueue.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/InBackground.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "support/DuringWait.h"
#include "support/HeldBackground.h"
#include "support/TypedKeys.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace {

using testsupport::TypedKeys;

class ListWaitsTest : public PatientListTest
{
protected:
    ListWaitsTest() : PatientListTest(true) {}

    void SetUp() override
    {
        PatientListTest::SetUp();
        addPatient({.idNum = QStringLiteral("T0001"), .lastName = QStringLiteral("ABELLA")});
        addPatient({.idNum = QStringLiteral("T0002"), .lastName = QStringLiteral("BAUTISTA")});
        // Every poll on, and one of them with a notice to show.
        for (const char *column : {"AllowViewLabVerifiedResult", "IsAllowNurseToDischarge", "IsShowBillClaimSlip"})
            setHospitalInfo(QString::fromLatin1(column), 1);
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowDischargeInstructions = 1"));
        for (const char *key : {"NurseShowPaidPatients", "NurseNotifyRevokedRequests", "NurseShowLBAbnormal",
                                "NurseShowConfirmedRequestORCL", "NurseAcknowledgeNewPx", "NurseAntimicrobialNotice",
                                "NurseEnableDocOrders", "EnableLabResultRelease"})
            setNamedSetting(QString::fromLatin1(key), QStringLiteral("1"));
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{QStringLiteral("NoticeType"), QStringLiteral("NP")},
                              {QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("IDNum"), QStringLiteral("T0001")},
                              {QStringLiteral("HospNum"), QStringLiteral("H0001")},
                              {QStringLiteral("Description"), QStringLiteral("FOR THE WARD")},
                              {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 08:00:00")}});
        modStart::LoadHospitalSettings();
        db::BackgroundThread::start();
    }

    void TearDown() override
    {
        db::BackgroundThread::stop();
        PatientListTest::TearDown();
    }

    /// The background thread has done what it was handed, and the window
    /// has painted what came back.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
            QTest::qWait(20);
        }
    }

    /// Every poll of the list comes due at once, as at the log-in.
    static void allPollsDue(frmPatientList &window)
    {
        for (const char *name : kPollTimers) {
            SCOPED_TRACE(name);
            QTimer *timer = window.findChild<QTimer *>(QString::fromLatin1(name));
            ASSERT_NE(timer, nullptr);
            QElapsedTimer clock;
            clock.start();
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
            EXPECT_LT(clock.elapsed(), testsupport::kAtOnceMs) << "a poll held the window's thread";
        }
    }

    static constexpr const char *kPollTimers[] = {
        "tmrComm", "tmrChkDischarge", "tmrChkClaimSlip", "tmrDCRInstructions", "tmrRevokedRequests", "tmrLBAbnormal",
        "tmrConfirmedCLRequest", "tmrConfirmedORrequest", "tmrNewPatients", "tmrAntibiotic", "tmrChkDocOrders",
        "tmrLabResults", "tmrRoomTransfer"};

    /// Which notice buttons show, by name.
    static QStringList tilesShown(const frmPatientList &window)
    {
        QStringList shown;
        for (const NotificationTile *tile : window.findChildren<NotificationTile *>())
            if (!tile->isHidden())
                shown << tile->objectName();
        shown.sort();
        return shown;
    }

    /// Lets the event loop turn: a click that gave up is over.
    static void turn() { QTest::qWait(20); }
};

// Behind a lock far longer than several polls' bounds, every poll of the
// list and its read on coming back to the list come due together, again
// and again: the window takes each key the nurse types at once (none held
// 100 ms, none delivered after the lock), shows no box and no waiting
// line, keeps its buttons and rows and says they are older. The log says
// once that background work gave way. Once the lock is gone, the next
// poll that the database answers reads the list again: the line goes.
TEST_F(ListWaitsTest, PollsAndTheListsOwnReadRunOffTheWindowsThreadAndKeepTheScreen)
{
    frmPatientList &window = openWindow();
    settle();
    const QStringList rows = admissions(window);
    ASSERT_EQ(rows, (QStringList{QStringLiteral("T0001"), QStringLiteral("T0002")}));
    const QStringList tiles = tilesShown(window);
    ASSERT_TRUE(tiles.contains(QStringLiteral("cmdNewPatients"))) << tiles.join(u' ').toStdString();
    EXPECT_TRUE(window.lblListNotRead->isHidden());

    db.connection().setCommandTimeout(5);
    ui::DatabaseWait wait;
    testsupport::DuringWait during(wait, [] {});
    QLineEdit box;
    box.show();
    {
        db::LockHolder lock(db.filePath(), 120000);
        ASSERT_TRUE(lock.holds());
        TypedKeys keys(box);
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 4 * db::kBackgroundBoundMs) {
            allPollsDue(window);
            QElapsedTimer clock;
            clock.start();
            window.Form_Activate();
            EXPECT_LT(clock.elapsed(), testsupport::kAtOnceMs) << "the list's read held the window's thread";
            QTest::qWait(1000);
        }
        keys.stop();
        QTest::qWait(50);
        EXPECT_EQ(keys.delivered(), keys.sent()) << "a key was held past the lock";
        EXPECT_LT(keys.longestDelay(), testsupport::kAtOnceMs) << "a key waited for background work";
        EXPECT_GT(keys.sent(), 20);
        EXPECT_EQ(tilesShown(window), tiles);
        EXPECT_EQ(admissions(window), rows);
        EXPECT_FALSE(window.lblListNotRead->isHidden());
        EXPECT_TRUE(window.lblListNotRead->text().startsWith(
            QStringLiteral("The list could not be read again (the database did not answer); the rows shown are from ")))
            << window.lblListNotRead->text().toStdString();
        const int typed = box.text().size();
        lock.release();
        QTest::qWait(50);
        EXPECT_EQ(box.text().size(), typed) << "a key was delivered after the lock";
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(during.lines().isEmpty()) << "a wait the nurse did not start was shown";

    // The next poll the database answers takes the line away, the nurse
    // doing nothing.
    QMetaObject::invokeMethod(window.findChild<QTimer *>(QStringLiteral("tmrNewPatients")), "timeout", Qt::DirectConnection);
    settle();
    EXPECT_TRUE(window.lblListNotRead->isHidden());
    EXPECT_EQ(admissions(window), rows);
    const QString log = programLog();
    EXPECT_EQ(log.count(QStringLiteral("gave way to the database")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("The database answers background reads again"))) << log.toStdString();
}

// A busy message's error-log row waits for the database: not written
// behind the lock (the click ends at the message), written once it ends.
TEST_F(ListWaitsTest, TheErrorLogRowOfABusyMessageIsWrittenOnceTheLockEnds)
{
    setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    settle();
    const auto rowsLogged = [this] {
        return db.connection().query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseErrLog WHERE ErrSource = 'busy test'")).value(0, 0).toInt();
    };
    {
        db::LockHolder lock(db.filePath(), 120000);
        ASSERT_TRUE(lock.holds());
        script.answer(ui::vbOK);
        QElapsedTimer clock;
        clock.start();
        modStart::ShowError(db::DbError(QStringLiteral("The database is busy."), QStringLiteral("save"), 0, db::DbError::Fault::Busy),
                            QStringLiteral("busy test"));
        EXPECT_LT(clock.elapsed(), 500) << "the click waited for its error-log row";
        QTest::qWait(int(2 * db::kBackgroundBoundMs));
        settle();
        EXPECT_EQ(db::writesWaiting(), 1);
    }
    // The next poll the database answers lets the row go.
    QMetaObject::invokeMethod(window.findChild<QTimer *>(QStringLiteral("tmrNewPatients")), "timeout", Qt::DirectConnection);
    settle();
    settle();
    EXPECT_EQ(db::writesWaiting(), 0);
    EXPECT_EQ(rowsLogged(), 1);
}

// The rows of a read on coming back arrive as another program takes the
// lock: what colours and marks them (the no-balance-billing and
// multi-diagnosis flags, the precautions) came with them, so painting them
// sends nothing on the nurse's connection and holds no key she types.
TEST_F(ListWaitsTest, TheListsFlagsAndPrecautionsComeWithItsRowsAndHoldNoKey)
{
    setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    addPatient({.idNum = QStringLiteral("T0003"), .lastName = QStringLiteral("CRUZ"), .noBalanceBilling = true});
    addPatient({.idNum = QStringLiteral("T0004"), .lastName = QStringLiteral("DIAZ"), .multiDiagnosis = true});
    frmPatientList &window = openWindow();
    settle();
    // Changed behind the list's back: only a read that brings them shows them.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PrecautionID = '4' WHERE IDNum = 'T0002'"));
    QLineEdit box;
    box.show();

    window.Form_Activate();
    ASSERT_TRUE(db::BackgroundThread::waitIdle(10000)); // read; its paint waits for the window's thread
    const quint64 before = db.connection().statementCount();
    {
        db::LockHolder lock(db.filePath(), 60000);
        ASSERT_TRUE(lock.holds());
        TypedKeys keys(box);
        QTest::qWait(1000);
        keys.stop();
        QTest::qWait(50);
        EXPECT_EQ(db.connection().statementCount(), before) << "painting the list read on the nurse's connection";
        EXPECT_EQ(keys.delivered(), keys.sent());
        EXPECT_LT(keys.longestDelay(), testsupport::kAtOnceMs) << "a key waited for the list's colours";
        EXPECT_GT(keys.sent(), 4);
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(window.lblListNotRead->isHidden());
    const ui::FlexGrid &grid = *window.mshPxList;
    ASSERT_EQ(admissions(window), (QStringList{QStringLiteral("T0001"), QStringLiteral("T0002"), QStringLiteral("T0003"),
                                               QStringLiteral("T0004")}));
    EXPECT_EQ(grid.CellBackColor(2, 0), color(255)) << "the airborne precaution's red";
    EXPECT_EQ(grid.CellForeColor(3, 2), color(0xFF00FF)) << "no-balance billing";
    EXPECT_EQ(grid.CellForeColor(4, 2), color(0x000040)) << "multi-diagnosis";
}

// The rows read on coming back arrive without their flags when the
// database stopped answering between the two: the list keeps the rows it
// had, says they are older, and shows no box.
TEST_F(ListWaitsTest, RowsWhoseFlagsTheDatabaseDidNotAnswerAreNotShown)
{
    setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    settle();
    const QStringList rows = admissions(window);
    addPatient({.idNum = QStringLiteral("T0003"), .lastName = QStringLiteral("CRUZ")});
    // The flags' statement finds the database busy, on the background
    // thread's own connection.
    struct BusyAtFlags : db::StatementHook
    {
        std::atomic<bool> refused{false};
        void sending(const QString &text) override
        {
            if (text.contains(QLatin1String("AS isNBB"))) {
                refused = true;
                throw db::DbError(QStringLiteral("The database is busy."), text, 0, db::DbError::Fault::Busy);
            }
        }
    } hook;
    const auto hookOnBackground = [&window](db::StatementHook *installed) {
        ASSERT_TRUE(db::BackgroundThread::post(&window, QStringLiteral("hook"), [installed] {
            db::shared().setStatementHook(installed);
            return db::BackgroundThread::Paint{};
        }));
        ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
    };
    hookOnBackground(&hook);
    window.Form_Activate();
    settle();
    hookOnBackground(nullptr);
    ASSERT_TRUE(hook.refused);
    EXPECT_EQ(admissions(window), rows);
    EXPECT_FALSE(window.lblListNotRead->isHidden());
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
}

// Rows of the error log still waiting when the run ends are tried once
// more: written when the database answers, else kept in the program log
// with their words, the end not waiting past background work's bound.
TEST_F(ListWaitsTest, ErrorLogRowsStillWaitingAtTheEndAreWrittenOrKeptInTheProgramLog)
{
    setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    const auto busy = [](const QString &source) {
        modStart::ShowError(db::DbError(QStringLiteral("The database is busy."), QStringLiteral("save"), 0,
                                        db::DbError::Fault::Busy),
                            source);
    };
    const auto rowsLogged = [this](const char *source) {
        return db.connection()
            .query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseErrLog WHERE ErrSource = ?"), {QString::fromLatin1(source)})
            .value(0, 0)
            .toInt();
    };
    script.answer(ui::vbOK);
    script.answer(ui::vbOK);
    {
        db::LockHolder lock(db.filePath(), 60000);
        ASSERT_TRUE(lock.holds());
        busy(QStringLiteral("kept in the log"));
        ASSERT_EQ(db::writesWaiting(), 1);
        QElapsedTimer clock;
        clock.start();
        db::writeWaitingAtEnd();
        // Under a clock set by libfaketime (the clock runs) the timed waits
        // between the threads are the library's, not the system's: the bound
        // is measured on the real clock only.
        if (!qEnvironmentVariableIsSet("FAKETIME"))
            EXPECT_LT(clock.elapsed(), db::kBackgroundBoundMs + 1000) << "the end waited for the database";
        EXPECT_EQ(db::writesWaiting(), 0);
    }
    EXPECT_EQ(rowsLogged("kept in the log"), 0);
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("source kept in the log, message: The database is busy.")) &&
                log.contains(QStringLiteral("was never written"))) << log.toStdString();

    // The lock over, a row that waits is written at the end.
    {
        db::LockHolder lock(db.filePath(), 60000);
        ASSERT_TRUE(lock.holds());
        busy(QStringLiteral("written at the end"));
    }
    ASSERT_EQ(db::writesWaiting(), 1);
    db::writeWaitingAtEnd();
    EXPECT_EQ(db::writesWaiting(), 0);
    EXPECT_EQ(rowsLogged("written at the end"), 1);
    EXPECT_FALSE(programLog().contains(QStringLiteral("source written at the end")));
}

// A search the nurse asked for waits, shown, up to the command timeout, or
// until she stops it, or meets the database's file gone: then the ward's
// rows, which do not answer her search, go, and the line says why the list
// was not read (no box). The next search that the database answers takes
// the line away.
TEST_F(ListWaitsTest, ASearchNotReadShowsNoRowsOfAnotherSearchAndSaysWhy)
{
    enum class Way { Timeout, Stop, FileGone };
    struct Case
    {
        const char *name;
        Way way;
        const char *line;
    };
    const Case cases[] = {
        {"past the timeout", Way::Timeout, "The list could not be read (the database did not answer)."},
        {"stopped by her", Way::Stop, "The list could not be read (you stopped the wait)."},
        {"the file gone", Way::FileGone, "The list could not be read (the database could not be reached)."},
    };
    frmPatientList &window = openWindow();
    settle();
    ASSERT_EQ(admissions(window).size(), 2);
    db.connection().setCommandTimeout(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.txtSearch[0]->clear();
        window.Command1->click();
        settle();
        ASSERT_EQ(admissions(window).size(), 2);
        ui::DatabaseWait wait;
        testsupport::DuringWait during(wait, [&wait, &c] {
            if (c.way == Way::Stop)
                QTest::mouseClick(wait.stopButton(), Qt::LeftButton);
        });
        QTest::keyClicks(window.txtSearch[0], QStringLiteral("BAU"));
        if (c.way == Way::FileGone) {
            const QString away = db.filePath() + QStringLiteral(".away");
            ASSERT_TRUE(QFile::rename(db.filePath(), away));
            window.Command1->click();
            turn();
            ASSERT_TRUE(QFile::rename(away, db.filePath()));
        } else {
            db::LockHolder lock(db.filePath(), 20000);
            ASSERT_TRUE(lock.holds());
            allPollsDue(window);
            QElapsedTimer clock;
            clock.start();
            window.Command1->click();
            EXPECT_LT(clock.elapsed(), 3000) << "the click waited past the timeout and a second";
            turn();
            EXPECT_TRUE(during.acted()) << "the nurse's own wait was not shown";
        }
        EXPECT_EQ(admissions(window), QStringList{QString()}) << "rows that do not answer her search";
        EXPECT_EQ(window.txtSearch[0]->text(), QStringLiteral("BAU"));
        EXPECT_FALSE(window.lblListNotRead->isHidden());
        EXPECT_EQ(window.lblListNotRead->text(), QLatin1String(c.line));
        EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();

        settle();
        window.Command1->click();
        EXPECT_TRUE(window.lblListNotRead->isHidden());
        EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T0002")});
    }
}

// The ward, read again off her thread as she comes back to the list, waits
// behind another background read; meanwhile she searches BAU: her rows
// show at once, and the ward's answer, come later, is never painted under
// her search. Coming back again while she types a new search, the read
// asked before she typed is dropped too, and the one she asks last shows.
TEST_F(ListWaitsTest, TheWardsReadAskedBeforeHerSearchIsNeverPaintedUnderIt)
{
    frmPatientList &window = openWindow();
    settle();
    ASSERT_EQ(admissions(window).size(), 2);
    {
        testsupport::HeldBackground held;
        window.Form_Activate();
        QTest::keyClicks(window.txtSearch[0], QStringLiteral("BAU"));
        window.Command1->click();
        ASSERT_EQ(admissions(window), QStringList{QStringLiteral("T0002")});
    }
    settle();
    EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T0002")});
    EXPECT_TRUE(window.lblListNotRead->isHidden());

    {
        testsupport::HeldBackground held;
        window.Form_Activate();
        window.txtSearch[0]->setText(QStringLiteral("ABE"));
        window.Form_Activate();
        // Both reads are handed over before either runs: the newer takes
        // the older's turn.
        held.release();
        settle();
    }
    EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T0001")});
    const quint64 before = db::BackgroundThread::readsRun();
    {
        testsupport::HeldBackground held;
        window.Form_Activate();
        window.txtSearch[0]->setText(QStringLiteral("BAU"));
        window.Form_Activate();
    }
    settle();
    EXPECT_EQ(db::BackgroundThread::readsRun() - before, 2u) << "the held read and the newer list read, no more";
    EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T0002")});
}

// A supervisor's list moves to another station while every poll of the
// first one waits behind another background read: what they answer for the
// first station is never painted on the list of the next; the next
// station's own polls paint its notices.
TEST_F(ListWaitsTest, NoticesPolledForTheStationLeftAreNeverPaintedOnTheNext)
{
    frmPatientList &window = openWindow();
    settle();
    ASSERT_TRUE(tilesShown(window).contains(QStringLiteral("cmdNewPatients")));
    const QString first = modStart::StationID;
    {
        testsupport::HeldBackground held;
        allPollsDue(window);
        modStart::StationID = QStringLiteral("OTH");
        for (NotificationTile *tile : window.findChildren<NotificationTile *>())
            tile->hide();
    }
    settle();
    EXPECT_TRUE(tilesShown(window).isEmpty()) << tilesShown(window).join(u' ').toStdString();

    db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET StationID = 'OTH'"));
    allPollsDue(window);
    settle();
    EXPECT_TRUE(tilesShown(window).contains(QStringLiteral("cmdNewPatients"))) << tilesShown(window).join(u' ').toStdString();
    modStart::StationID = first;
}

// The station menu moves the computer to another station while the
// list's read of the first one waits its turn: the read takes the station
// it was handed over for, as a value, and reads nothing of the program's
// while the window's thread changes it (the ThreadSanitizer step runs this
// case); its answer, for the station left, is never painted.
TEST_F(ListWaitsTest, AStationSwitchWhileTheListsReadWaitsLeavesTheReadItsOwnStation)
{
    frmPatientList &window = openWindow();
    settle();
    ASSERT_EQ(admissions(window).size(), 2);
    const QString first = modStart::StationID;
    {
        testsupport::HeldBackground held;
        window.Form_Activate();
    }
    // The switch, on the window's thread, as the read begins.
    modStart::StationID = QStringLiteral("OTH");
    settle();
    EXPECT_EQ(admissions(window).size(), 2) << "the list shows what it showed; the answer for the station left is dropped";
    modStart::StationID = first;
}

// The print log's row, written once the printer's queue shows the job,
// goes off her thread to the background thread's own session: her print
// ends at once and the row is stored (the ThreadSanitizer step runs this
// case).
TEST_F(ListWaitsTest, ThePrintLogsRowIsWrittenOnTheBackgroundSessionNotHers)
{
    QTemporaryDir folder;
    report::setPrintToFileForTests(folder.filePath(QStringLiteral("printed.pdf")));
    report::setPrintQueueProbeForTests([](const QString &) { return 1; });
    const auto restore = qScopeGuard([] {
        report::setPrintToFileForTests({});
        report::setPrintQueueProbeForTests({});
    });
    frmPatientList &window = openWindow();
    settle();
    db.exec(QStringLiteral("DELETE FROM STATION..tbNursePrintLog"));
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\Diet_List.Rpt"),
                         {modStart::StationID, modStart::CompanyName, modStart::CompanyAddress, QStringLiteral("Diet List")});
    modStart::WatchReportPrinting = true;
    const db::SentStatements onHers(db.connection());
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        static_cast<frmReportViewer &>(form).CRViewer1->btnPrint->click();
        settle();
    });
    modStart::ShowReport(false, QStringLiteral("Diet List"), false, false);
    settle();
    EXPECT_EQ(db::writesWaiting(), 0);
    for (const QString &text : onHers.texts())
        EXPECT_FALSE(text.contains(QLatin1String("tbNursePrintLog"), Qt::CaseInsensitive)) << "written on her connection";
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePrintLog")), 1);
    const db::Recordset sent = db.rows(QStringLiteral("STATION..tbNursePrintLog"));
    EXPECT_FALSE(sent.field(QStringLiteral("PrintDate")).isNull());
    (void)window;
}

// The error log's row of a message she was shown is written off her
// thread, on the background thread's own session: her click ends at the
// box, and nothing of the row is sent on her connection.
TEST_F(ListWaitsTest, TheErrorLogRowIsWrittenOnTheBackgroundSessionNotHers)
{
    setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    settle();
    const quint64 before = db.connection().statementCount();
    script.answer(ui::vbOK);
    modStart::ShowError(QStringLiteral("The printer is out of paper."), QStringLiteral("row test"), QStringLiteral("10231"));
    EXPECT_EQ(db.connection().statementCount(), before) << "the row was written on the nurse's connection";
    QTest::qWait(200);
    settle();
    EXPECT_EQ(db::writesWaiting(), 0);
    EXPECT_EQ(db.connection().statementCount(), before) << "the row was written on the nurse's connection";
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseErrLog"), QStringLiteral("ErrSource = ?"),
                                       {QStringLiteral("row test")});
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.text(QStringLiteral("UserID")), QStringLiteral("10231"));
    EXPECT_EQ(rows.recordCount(), 1);
    (void)window;
}

} // namespace
