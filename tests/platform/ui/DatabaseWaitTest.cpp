// The station's wait for the database, as the nurse sees it: past half a
// second the busy pointer and a line with the seconds, the window painting
// itself meanwhile, nothing of hers running (timers included) until the
// answer, her typing still in the window afterwards; what she types or
// clicks during the wait refused, never delivered after it, and Stop
// waiting standing where it was as the line says so; the wait ended at her
// word by its Stop waiting button or Escape. And a save the
// database undid as a deadlock's victim runs once more from the window,
// through its save's runner, not the error boundary.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/FaultSeam.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "support/DuringWait.h"
#include "support/PaintCount.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace database_wait {

/// A window with a box the nurse typed into, on a stand-in file whose
/// command timeout is `timeoutSeconds`.
class WaitingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_connection.open(db::ConnectionSettings::sqlite(file()));
        m_connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE)"));
        auto *layout = new QVBoxLayout(&m_window);
        m_box = new QLineEdit(&m_window);
        layout->addWidget(m_box);
        m_window.resize(400, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_box->setText(QStringLiteral("130/85 taken at rest"));
        m_other = new QLineEdit(&m_window);
        m_other->setText(QStringLiteral("ward 3"));
        layout->addWidget(m_other);
        m_button = new QPushButton(QStringLiteral("Print"), &m_window);
        layout->addWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_buttonClicks; });
    }

    QString file() const { return m_dir.filePath(QStringLiteral("station.sqlite")); }

    /// Saves a note; answers the error's words, empty when it was written.
    QString save()
    {
        try {
            db::Transaction transaction(m_connection);
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_box->text()});
            transaction.commit();
        } catch (const db::DbError &error) {
            return error.description();
        }
        return {};
    }

    int notes() { return m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(); }

    QTemporaryDir m_dir;
    db::Connection m_connection;
    QWidget m_window;
    QLineEdit *m_box = nullptr;
    QLineEdit *m_other = nullptr; ///< another box of the window
    QPushButton *m_button = nullptr;
    int m_buttonClicks = 0;
};

QString busyWords()
{
    return QStringLiteral("The database is busy: another program has kept it locked for longer than the program waits. "
                          "Nothing was written; try again in a moment.");
}

// While another program's lock lasts (shorter, then longer than the command
// timeout), the line shows the seconds and the pointer is busy; the window
// paints what is asked of it; a timer of the window waits. At the timeout
// the nurse is told nothing was written, her typing is in the box, and the
// same save goes through once the lock is gone.
TEST_F(WaitingWindow, TheWaitShowsItsSecondsPaintsTheWindowAndEndsWithTheTypingKept)
{
    const struct
    {
        int timeoutSeconds;
        int lockMs;
        bool written;
    } cases[] = {{5, 1600, true}, {2, 20000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "lock of " << c.lockMs << " ms, timeout " << c.timeoutSeconds << " s");
        m_connection.setCommandTimeout(c.timeoutSeconds);
        ui::DatabaseWait wait;
        testsupport::PaintCount paints(*m_box);
        int timerRuns = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
        timer.start(50);

        QStringList lines;
        bool busyPointer = false;
        // What the window shows, looked at while the save waits: each time
        // the line is painted, the box is asked to paint too.
        struct Watch : QObject
        {
            std::function<void()> seen;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    seen();
                return false;
            }
        } watch;
        watch.seen = [&] {
            if (QLabel *line = wait.line(); line && (lines.isEmpty() || lines.last() != line->text()))
                lines << line->text();
            busyPointer = busyPointer || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
            m_box->update();
        };
        qApp->installEventFilter(&watch);
        const int notesBefore = notes();
        QString error;
        {
            db::LockHolder lock(file(), c.lockMs);
            ASSERT_TRUE(lock.holds());
            error = save();
        }
        qApp->removeEventFilter(&watch);

        EXPECT_EQ(timerRuns, 0) << "a timer ran inside the save's wait";
        EXPECT_TRUE(busyPointer);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("Waiting for the database: 0 s (at most %1 s). Your entries are kept.").arg(c.timeoutSeconds));
        // The seconds count on while it waits: at least one is told, never
        // more than the timeout (a loaded machine may tell a second later).
        const QRegularExpressionMatch last =
            QRegularExpression(QStringLiteral("^Waiting for the database: (\\d+) s \\(at most %1 s\\)\\. Your entries are kept\\.$")
                                   .arg(c.timeoutSeconds))
                .match(lines.last());
        ASSERT_TRUE(last.hasMatch()) << lines.last().toStdString();
        EXPECT_GE(last.captured(1).toInt(), 1);
        EXPECT_LE(last.captured(1).toInt(), c.timeoutSeconds);
        EXPECT_GT(paints.paints, 1) << "the window did not paint while it waited";
        // The wait is over: no line, the pointer as it was, the typing kept.
        EXPECT_EQ(wait.line(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(m_box->text(), QStringLiteral("130/85 taken at rest"));
        if (c.written) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(notes(), notesBefore + 1);
        } else {
            EXPECT_EQ(error, busyWords());
            QTest::qWait(20); // the click that gave up is over
            EXPECT_EQ(notes(), notesBefore);
            EXPECT_EQ(save(), QString());
            EXPECT_EQ(notes(), notesBefore + 1);
        }
        QTest::qWait(120);
        EXPECT_GT(timerRuns, 0) << "the window's timer stopped for good";
    }
}

// What the nurse does while the line shows (a click into another box and
// typing there, a click on a button, Return, the wheel) is refused and
// never reaches the window, during the wait or after it; the line tells her
// so. The save that waited goes on and is written once.
TEST_F(WaitingWindow, InputGivenDuringAWaitIsRefusedAndNeverDeliveredAfterIt)
{
    m_connection.setCommandTimeout(5);
    ui::DatabaseWait wait;
    const int notesBefore = notes();
    QString error;
    // Where "Stop waiting" stands before the line grows, and after.
    QPoint stopBefore;
    QPoint stopAfter;
    testsupport::DuringWait during(wait, [&] {
        stopBefore = wait.stopButton()->mapToGlobal(QPoint(0, 0));
        QTest::mouseClick(m_other, Qt::LeftButton);
        QTest::keyClicks(m_other, QStringLiteral("777"));
        QTest::keyClick(m_other, Qt::Key_Backspace);
        QTest::mouseClick(m_button, Qt::LeftButton);
        QTest::keyClick(m_box, Qt::Key_Return);
        QWheelEvent wheel(QPointF(5, 5), m_other->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_other, &wheel);
        stopAfter = wait.stopButton()->mapToGlobal(QPoint(0, 0));
    });
    {
        db::LockHolder lock(file(), 1600);
        ASSERT_TRUE(lock.holds());
        error = save();
    }
    QTest::qWait(150); // the turns of the event loop after the wait
    ASSERT_TRUE(during.acted()) << "the line never showed";
    EXPECT_EQ(m_other->text(), QStringLiteral("ward 3"));
    EXPECT_EQ(m_buttonClicks, 0);
    EXPECT_EQ(m_box->text(), QStringLiteral("130/85 taken at rest"));
    EXPECT_GT(wait.refusedInputs(), 0);
    ASSERT_FALSE(during.lines().isEmpty());
    EXPECT_TRUE(during.lines().last().endsWith(QStringLiteral("Your entries are kept. Please wait or click Stop waiting.")))
        << during.lines().last().toStdString();
    EXPECT_EQ(stopAfter, stopBefore) << "Stop waiting moved as the line grew";
    EXPECT_EQ(error, QString());
    EXPECT_EQ(notes(), notesBefore + 1);
    // Once the event loop has taken what was queued, the window takes her
    // input again.
    testsupport::letTheEventLoopIdle();
    QTest::keyClicks(m_other, QStringLiteral("9"));
    EXPECT_EQ(m_other->text(), QStringLiteral("ward 39"));
}

// Behind a lock far longer than the command timeout, the nurse ends the
// wait by the line's button or by Escape: at once, in the words of the
// timeout, nothing written, her typing kept; once the lock is gone the same
// save is written once.
TEST_F(WaitingWindow, StopWaitingOrEscapeEndsTheWaitWithNothingWritten)
{
    const struct
    {
        const char *name;
        std::function<void(ui::DatabaseWait &)> stop;
    } cases[] = {
        {"Stop waiting clicked", [](ui::DatabaseWait &wait) { QTest::mouseClick(wait.stopButton(), Qt::LeftButton); }},
        {"Escape in the nurse's box", [this](ui::DatabaseWait &) { QTest::keyClick(m_box, Qt::Key_Escape); }},
    };
    m_connection.setCommandTimeout(20);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DatabaseWait wait;
        const int notesBefore = notes();
        db::LockHolder lock(file(), 60000);
        ASSERT_TRUE(lock.holds());
        testsupport::DuringWait during(wait, [&] { c.stop(wait); });
        QElapsedTimer clock;
        clock.start();
        const QString error = save();
        const qint64 waited = clock.elapsed();
        ASSERT_TRUE(during.acted());
        EXPECT_LT(waited, 3000) << "the wait went on after the nurse stopped it";
        EXPECT_EQ(error, QStringLiteral("You stopped the wait. Nothing was written; your entries are kept."));
        EXPECT_EQ(wait.line(), nullptr);
        EXPECT_EQ(m_box->text(), QStringLiteral("130/85 taken at rest"));
        lock.release();
        QTest::qWait(20); // the click that was stopped is over
        EXPECT_EQ(notes(), notesBefore);
        EXPECT_EQ(save(), QString());
        EXPECT_EQ(notes(), notesBefore + 1);
    }
}

// A Save button whose save the database undid as a deadlock's victim: the
// save's runner runs it once more from what the window holds, and the
// boundary reports only what still escapes, once, in the nurse's words,
// never running the handler again itself (its save would run a third and
// fourth time). Any other error is reported at once.
TEST_F(WaitingWindow, ADeadlocksVictimRunsOnceMoreInItsSaveAndTheBoundaryOnlyReports)
{
    QStringList reported;
    ui::setErrorReporter([&](const QString &, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const db::DbError &dbError) {
            reported << dbError.description();
        } catch (...) {
            reported << QStringLiteral("?");
        }
    });
    const QString victim = QStringLiteral("Another station was saving the same records at the same moment, and the database "
                                          "undid this save: nothing was saved. Your entries are still on the screen; save again.");
    const struct
    {
        const char *name;
        int deadlocks;  ///< runs of the save that are a deadlock's victim
        bool otherError;
        int runs;       ///< the save's runs
        int written;
        QString report; ///< empty: none
    } cases[] = {
        {"no fault", 0, false, 1, 1, {}},
        {"a deadlock's victim once", 1, false, 2, 1, {}},
        {"a deadlock's victim twice", 2, false, 2, 0, victim},
        {"another error", 0, true, 1, 0, QStringLiteral("the disk is full")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        const int before = notes();
        QPushButton button;
        button.setObjectName(QStringLiteral("cmdSave"));
        int runs = 0;
        ui::connect(&button, &QPushButton::clicked, &button, [&] {
            db::runSave(m_connection, QStringLiteral("frmTest.cmdSave"), [&] {
                if (++runs <= c.deadlocks)
                    db::planFault(m_connection, db::FaultKind::Deadlock, 1);
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {m_box->text()});
                if (c.otherError)
                    throw db::DbError(QStringLiteral("the disk is full"));
            });
        }, QStringLiteral("frmTest.cmdSave"));
        button.click();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(notes() - before, c.written);
        EXPECT_EQ(reported, c.report.isEmpty() ? QStringList() : QStringList{c.report});
        EXPECT_EQ(m_box->text(), QStringLiteral("130/85 taken at rest"));
    }
    ui::setErrorReporter(nullptr);
}

} // namespace database_wait
