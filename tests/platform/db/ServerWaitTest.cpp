// The wait for the hospital's server, on the road through its ODBC driver
// (here the SQLite ODBC driver in the server's place, another program
// holding the file's lock): the statement runs on the connection's own
// thread while the window paints, shows the seconds and keeps the nurse's
// input for later; an error raised there reaches the caller as raised; a
// driver that ignores the server's timeouts is cut off past the command
// timeout, and the connection answers again afterwards.

#include "platform/db/Backend.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverThread.h"
#include "support/FaultSeam.h"
#include "platform/ui/DatabaseWait.h"
#include "support/PaintCount.h"
#include "support/Sanitizers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include <gtest/gtest.h>

namespace server_wait {

QString sqliteOdbcDriver()
{
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/odbc/libsqlite3odbc.so"}) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return {};
}

/// The threads of this process now.
int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

/// What the window's thread was told while it waited, handed on to the
/// program's own DatabaseWait, which shows it.
class Watch final : public db::WaitObserver
{
public:
    explicit Watch(QLineEdit &box) : m_box(box) { db::setWaitObserver(this); }
    ~Watch() override { db::setWaitObserver(nullptr); }

    void waiting(qint64 waitedMs, int timeoutSeconds) override
    {
        ++calls;
        onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
        waited << waitedMs;
        m_shown.waiting(waitedMs, timeoutSeconds);
        // A repaint that asks the database meanwhile is told it is busy:
        // nothing enters the statement that waits.
        if (connection && !reentered) {
            reentered = true;
            try {
                connection->query(QStringLiteral("select count(*) from STATION..tbNote"));
            } catch (const db::DbError &error) {
                reentryFault = error.fault();
            }
        }
        if (QLabel *line = m_shown.line(); line && (lines.isEmpty() || lines.last() != line->text()))
            lines << line->text();
        // Each look asks the box to paint again: it does only if the
        // window's events run while the statement waits.
        m_box.update();
    }
    void waitEnded() override
    {
        ++ended;
        m_shown.waitEnded();
    }
    bool stopAsked() const override { return stopAfterMs >= 0 && !waited.isEmpty() && waited.last() >= stopAfterMs; }

    qint64 stopAfterMs = -1; ///< the nurse presses Stop once the wait has lasted this long

    db::Connection *connection = nullptr;
    bool reentered = false;
    std::optional<db::DbError::Fault> reentryFault;
    int calls = 0;
    int ended = 0;
    bool onWindowThread = true;
    QList<qint64> waited;
    QStringList lines;

private:
    QLineEdit &m_box;
    ui::DatabaseWait m_shown;
};

/// A window with a box the nurse typed into, and the station's connection
/// to the file through the ODBC driver; `extra` goes into the connection
/// string (the driver's own busy timeout, for example).
class ServerWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_driver = sqliteOdbcDriver();
        if (m_driver.isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        ASSERT_TRUE(m_dir.isValid());
        {
            db::Connection setup;
            setup.open(db::ConnectionSettings::sqlite(file()));
            setup.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE)"));
        }
        auto *layout = new QVBoxLayout(&m_window);
        m_box = new QLineEdit(&m_window);
        layout->addWidget(m_box);
        m_window.resize(400, 200);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_box->setText(QStringLiteral("130/85"));
        m_box->setFocus();
    }

    void open(const QString &extra = {})
    {
        m_connection.open(db::ConnectionSettings::odbc(
            QStringLiteral("DRIVER=%1;Database=%2%3").arg(m_driver, file(), extra.isEmpty() ? QString() : u';' + extra), db::Dialect::Sqlite));
    }

    QString file() const { return m_dir.filePath(QStringLiteral("station.sqlite")); }

    void insert(const QString &id)
    {
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {id});
    }

    int notes()
    {
        db::Connection check;
        check.open(db::ConnectionSettings::sqlite(file()));
        return check.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
    }

    QString m_driver;
    QTemporaryDir m_dir;
    QWidget m_window;
    QLineEdit *m_box = nullptr;
    db::Connection m_connection;
};

// Another program holds the file for two and a half seconds: the statement
// waits for it on the connection's thread, the window's thread is told the
// rising seconds, shows them and paints the box, while the window's timers
// wait for the answer (as the nurse's input does) and a read asked from the
// wait is told the database is busy; then the row is there.
TEST_F(ServerWait, TheWindowPaintsAndShowsTheSecondsWhileTheStatementWaits)
{
    open();
    m_connection.setCommandTimeout(10);
    Watch watch(*m_box);
    watch.connection = &m_connection;
    testsupport::PaintCount paints(*m_box);
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    timer.start(50);
    QElapsedTimer clock;
    {
        db::LockHolder lock(file(), 2500);
        ASSERT_TRUE(lock.holds());
        clock.start();
        insert(QStringLiteral("mine"));
    }
    EXPECT_EQ(timerRuns, 0) << "a timer ran inside the wait";
    const qint64 took = clock.elapsed();
    EXPECT_GE(took, 2000);
    EXPECT_EQ(notes(), 1);

    EXPECT_TRUE(watch.onWindowThread);
    EXPECT_EQ(watch.reentryFault, db::DbError::Fault::Busy);
    ASSERT_GT(watch.calls, 10);
    EXPECT_TRUE(std::is_sorted(watch.waited.begin(), watch.waited.end()));
    EXPECT_GE(watch.waited.last(), 2000);
    EXPECT_EQ(watch.ended, 1);
    EXPECT_GT(paints.paints, 5) << "the window did not paint while it waited";
    ASSERT_FALSE(watch.lines.isEmpty());
    EXPECT_EQ(watch.lines.first(), QStringLiteral("Waiting for the database: 0 s (at most 10 s). Your entries are kept."));
    EXPECT_TRUE(watch.lines.contains(QStringLiteral("Waiting for the database: 2 s (at most 10 s). Your entries are kept.")))
        << watch.lines.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(m_box->text(), QStringLiteral("130/85"));
}

// An error raised on the connection's thread reaches the caller with its
// words and its fault: the statement's own, and another program's lock
// outlasting the driver's own wait (a busy database, in the program's words).
TEST_F(ServerWait, AnErrorOnTheConnectionsThreadReachesTheCallerWithItsFault)
{
    open(QStringLiteral("Timeout=300"));
    try {
        m_connection.query(QStringLiteral("select NoSuchColumn from STATION..tbNote"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.fault(), db::DbError::Fault::None);
        EXPECT_TRUE(error.description().contains(QLatin1String("NoSuchColumn"))) << error.description().toStdString();
    }
    {
        db::LockHolder lock(file(), 3000);
        ASSERT_TRUE(lock.holds());
        try {
            insert(QStringLiteral("mine"));
            ADD_FAILURE() << "no error";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::Busy);
            EXPECT_EQ(error.description(), db::DbError::busy(QString()).description());
        }
    }
    insert(QStringLiteral("mine"));
    EXPECT_EQ(notes(), 1);
}

// The SQLite ODBC driver takes the query timeout and keeps to its own wait
// (100 s unless its connection string says otherwise), and a cancel does not
// end its wait either: the window's thread gives up past the command
// timeout, the cancel's margin and its grace, and the nurse is told the
// timeout, a read as a save. The save's transaction goes with the connection
// given up: nothing of it is written, also once the other program lets go.
// Then the same save goes through on a connection opened anew, and no thread
// is left behind once the connection closes.
TEST_F(ServerWait, PastTheCommandTimeoutTheWaitIsCutOffAndTheConnectionAnswersAgain)
{
#ifdef STATION_ADDRESS_SANITIZER
    GTEST_SKIP() << "the SQLite ODBC driver keeps the handles of a connection it cannot close after a cancel it does not honour "
                    "(not this program's memory)";
#endif
    const int threadsBefore = threadCount();
    open();
    m_connection.setCommandTimeout(1);
    const qint64 bound = 1000 + db::CallClock::kCancelAfterTimeoutMs + db::CallClock::kGiveUpAfterCancelMs;
    const std::function<void()> reads = [&] { m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")); };
    const std::function<void()> saves = [&] {
        db::Transaction save(m_connection);
        insert(QStringLiteral("mine"));
        save.commit();
    };
    for (const auto &action : {reads, saves}) {
        // A connection given up is opened again before the next lock: the
        // SQLite ODBC driver reads the file as it logs on.
        m_connection.query(QStringLiteral("select 1"));
        Watch watch(*m_box);
        QElapsedTimer clock;
        {
            db::LockHolder lock(file(), 12000);
            ASSERT_TRUE(lock.holds());
            clock.start();
            try {
                action();
                ADD_FAILURE() << "the wait was not cut off";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.fault(), db::DbError::Fault::Timeout) << error.description().toStdString();
                EXPECT_EQ(error.description(), db::policy::timeoutWords());
            }
            const qint64 took = clock.elapsed();
            EXPECT_GE(took, bound);
            // A loaded machine may look a slice or two late.
            EXPECT_LT(took, bound + 1500);
            EXPECT_FALSE(m_connection.inTransaction());
        }
        EXPECT_GT(watch.calls, 0);
        EXPECT_GE(watch.ended, 1);
    }
    // The other program has let go: what the given-up connection held ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadCount() <= threadsBefore + 1; }, 20000));
    EXPECT_EQ(notes(), 0);
    const int reopened = m_connection.counters().reopens;
    saves();
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(m_connection.counters().reopens, reopened + 1);
    m_connection.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadCount() <= threadsBefore; }, 20000))
        << threadCount() << " threads, " << threadsBefore << " before";
}

// A wait on the connection's thread that the nurse stops, and background
// work, end soon whatever the driver does with the cancel (the SQLite ODBC
// driver ignores it): the stopped one told as her own stop, the
// background one unseen by the window; nothing is written, and once the
// other program lets go the same save goes through.
TEST_F(ServerWait, AStoppedWaitAndBackgroundWorkEndSoonOnTheConnectionsThread)
{
#ifdef STATION_ADDRESS_SANITIZER
    GTEST_SKIP() << "the SQLite ODBC driver keeps the handles of a connection it cannot close after a cancel it does not honour";
#endif
    open();
    m_connection.setCommandTimeout(20);
    const struct
    {
        const char *wait;
        bool background;
        db::DbError::Fault fault;
        qint64 atMost;
    } cases[] = {
        {"stopped by the nurse", false, db::DbError::Fault::Stopped, 600 + db::CallClock::kGiveUpAfterStopMs + 600},
        {"background work", true, db::DbError::Fault::Timeout, 2000 + 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wait);
        m_connection.query(QStringLiteral("select 1"));
        Watch watch(*m_box);
        watch.stopAfterMs = c.background ? -1 : 600;
        QElapsedTimer clock;
        {
            db::LockHolder lock(file(), 8000);
            ASSERT_TRUE(lock.holds());
            clock.start();
            try {
                std::optional<db::BackgroundWork> work;
                if (c.background)
                    work.emplace(m_connection);
                db::Transaction save(m_connection);
                insert(QStringLiteral("mine"));
                save.commit();
                ADD_FAILURE() << "the wait did not end";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.fault(), c.fault) << error.description().toStdString();
                if (!c.background) {
                    EXPECT_EQ(error.description(), db::policy::stoppedWords());
                }
            }
            EXPECT_LT(clock.elapsed(), c.atMost);
            EXPECT_FALSE(m_connection.inTransaction());
        }
        if (c.background)
            EXPECT_EQ(watch.calls, 0);
        else
            EXPECT_GT(watch.calls, 0);
    }
    EXPECT_EQ(notes(), 0);
    db::Transaction save(m_connection);
    insert(QStringLiteral("mine"));
    save.commit();
    EXPECT_EQ(notes(), 1);
}

// Work the nurse did not ask for that finds the connection lost opens it
// again within its own bound: a log-on the server does not answer (here the
// driver reading the file another program holds) is abandoned at background
// work's 1.5 s, not at the login timeout and its grace, and the next call
// opens the connection once the file is free.
TEST_F(ServerWait, BackgroundWorkGivesUpOnAReopenAtItsOwnBound)
{
    open();
    m_connection.setConnectionTimeout(15);
    db::planFault(m_connection, db::FaultKind::DropConnection, 1);
    EXPECT_THROW(insert(QStringLiteral("lost")), db::DbError);
    Watch watch(*m_box);
    QElapsedTimer clock;
    {
        db::LockHolder lock(file(), 8000);
        ASSERT_TRUE(lock.holds());
        clock.start();
        try {
            db::BackgroundWork work(m_connection);
            m_connection.query(QStringLiteral("select count(*) from STATION..tbNote"));
            ADD_FAILURE() << "the log-on was answered under the lock";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::ConnectionLost) << error.description().toStdString();
        }
        const qint64 took = clock.elapsed();
        EXPECT_GE(took, db::CallClock::kBackgroundBoundMs);
        // A loaded machine may look a slice or two late.
        EXPECT_LT(took, db::CallClock::kBackgroundBoundMs + 1000);
    }
    EXPECT_EQ(watch.calls, 0) << "background work showed its wait";
    insert(QStringLiteral("mine"));
    EXPECT_EQ(notes(), 1);
}

// A connection that drops is opened again at the next statement, on a
// thread of its own again; closing it ends that thread.
TEST_F(ServerWait, ALostConnectionIsOpenedAgainOnAThreadOfItsOwn)
{
    // A statement an earlier case gave up on may still be finishing on its
    // driver's thread: the count starts once it has ended.
    ASSERT_TRUE(db::DriverThread::waitForLeftThreads(10000));
    const int threadsBefore = threadCount();
    open();
    EXPECT_EQ(threadCount(), threadsBefore + 1);
    db::planFault(m_connection, db::FaultKind::DropConnection, 1);
    EXPECT_THROW(insert(QStringLiteral("lost")), db::DbError);
    insert(QStringLiteral("mine"));
    EXPECT_EQ(m_connection.counters().reopens, 1);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(threadCount(), threadsBefore + 1);
    m_connection.close();
    EXPECT_EQ(threadCount(), threadsBefore);
}

} // namespace server_wait
