// The station's wait for the database, as the nurse sees it: past half a
// second the busy pointer and a line with the seconds, the window painting
// itself meanwhile, nothing of hers running (timers included) until the
// answer, her typing still in the window afterwards. And a save the
// database undid as a deadlock's victim runs once more from the window,
// through its save's runner, not the error boundary.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/FaultSeam.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "support/PaintCount.h"

#include <QApplication>
#include <QCursor>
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
};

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
            EXPECT_EQ(error, QStringLiteral("The database is busy: another program has kept it locked for longer than the program waits. "
                                            "Nothing was written; try again in a moment."));
            EXPECT_EQ(notes(), notesBefore);
            EXPECT_EQ(save(), QString());
            EXPECT_EQ(notes(), notesBefore + 1);
        }
        QTest::qWait(120);
        EXPECT_GT(timerRuns, 0) << "the window's timer stopped for good";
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
