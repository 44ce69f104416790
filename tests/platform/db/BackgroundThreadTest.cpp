// The reads the nurse did not ask for run on a thread and a connection of
// their own: the window's thread hands them over and goes on at once, even
// while another program holds the file's lock; a read behind the lock ends
// its round at its bound; the thread's connection only reads; stopping the
// thread ends a read that waits within its bound, and another program's
// lock is still honoured afterwards.

#include "NoteFile.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/FaultSeam.h"
#include "support/HeldBackground.h"

#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QObject>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <atomic>

namespace {

class BackgroundThreadTest : public testsupport::NoteFile
{
protected:
    void SetUp() override
    {
        NoteFile::SetUp();
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values ('N1', 'a')"));
        db::setShared(&m_connection);
        db::BackgroundThread::start();
        // The thread's own connection is opened at its first read, as the
        // list's first poll opens it at the log-in.
        postCount(QStringLiteral("first read"));
        settle();
        m_painted.clear();
    }

    void TearDown() override
    {
        db::BackgroundThread::stop();
        db::setShared(nullptr);
    }

    /// Lets the thread finish what it was handed and the window's thread
    /// paint what came back.
    static void settle()
    {
        ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    /// Hands over a read of the notes' count; what comes back is recorded.
    void postCount(const QString &what)
    {
        const bool posted = db::BackgroundThread::post(
            &m_window, what,
            [this] {
                const int notes = db::shared().query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
                return db::BackgroundThread::Paint([this, notes] {
                    EXPECT_EQ(QThread::currentThread(), qApp->thread());
                    m_painted << notes;
                });
            },
            [this](std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const db::DbError &failure) {
                    m_failures << failure.fault();
                    m_failureWords << failure.description();
                }
            });
        ASSERT_TRUE(posted);
    }

    QObject m_window;
    QList<int> m_painted;
    QList<db::DbError::Fault> m_failures;
    QStringList m_failureWords;
};

// Behind a lock far longer than the background bound, handing reads over
// never waits; the first gives way at its bound and ends the round (the
// reads behind it are dropped, nothing is painted); once the lock is gone
// a read is answered from the file and painted on the window's thread.
TEST_F(BackgroundThreadTest, ReadsBehindALockNeverHoldTheWindowAndEndTheirRound)
{
    {
        db::LockHolder lock(file(), 20000);
        ASSERT_TRUE(lock.holds());
        QElapsedTimer handing;
        handing.start();
        for (int poll = 0; poll < 8; ++poll)
            postCount(QStringLiteral("poll %1").arg(poll));
        EXPECT_LT(handing.elapsed(), 100) << "handing reads over waited for the database";
        const quint64 before = db::BackgroundThread::readsRun();
        QElapsedTimer round;
        round.start();
        settle();
        EXPECT_LT(round.elapsed(), 2 * db::kBackgroundBoundMs) << "the round did not end at its first read's bound";
        EXPECT_EQ(db::BackgroundThread::readsRun() - before, 1u) << "the reads behind the one that gave way ran";
        EXPECT_TRUE(m_painted.isEmpty());
        ASSERT_EQ(m_failures.size(), 8) << "a read of the round was not told it gave way";
        for (const db::DbError::Fault fault : m_failures)
            EXPECT_NE(fault, db::DbError::Fault::None);
        // Each read dropped is told in its own name, not the one that ran.
        for (int poll = 1; poll < 8; ++poll)
            EXPECT_TRUE(std::any_of(m_failureWords.cbegin(), m_failureWords.cend(), [poll](const QString &words) {
                return words.startsWith(QStringLiteral("poll %1: the database did not answer").arg(poll));
            })) << m_failureWords.join(u'|').toStdString();
    }
    postCount(QStringLiteral("poll 0"));
    settle();
    EXPECT_EQ(m_painted, QList<int>{1});
}

// The same read handed over again while one waits for its turn runs once.
TEST_F(BackgroundThreadTest, AReadAlreadyWaitingIsNotHandedTwice)
{
    {
        db::LockHolder lock(file(), 20000);
        ASSERT_TRUE(lock.holds());
        postCount(QStringLiteral("first"));
        QTest::qWait(50);
        for (int i = 0; i < 3; ++i)
            postCount(QStringLiteral("second"));
    }
    settle();
    EXPECT_EQ(m_painted, (QList<int>{1, 1}));
}

// The window asks again while its older read still waits behind another:
// the newer question takes the older one's turn, and the older is neither
// painted nor told it failed.
TEST_F(BackgroundThreadTest, ANewerReadTakesTheTurnOfTheOneWaiting)
{
    QStringList painted;
    {
        testsupport::HeldBackground held;
        for (const char *question : {"first patient", "second patient", "third patient"}) {
            ASSERT_TRUE(db::BackgroundThread::post(
                &m_window, QStringLiteral("the banner"),
                [asked = QString::fromLatin1(question), &painted] {
                    return db::BackgroundThread::Paint([asked, &painted] { painted << asked; });
                },
                [this](std::exception_ptr) { m_failures << db::DbError::Fault::None; }));
        }
    }
    settle();
    EXPECT_EQ(painted, QStringList{QStringLiteral("third patient")});
    EXPECT_TRUE(m_failures.isEmpty());
}

// The thread's connection only reads: a write handed to it is refused as
// a statement (not the database busy), and nothing lands in the file.
TEST_F(BackgroundThreadTest, TheThreadsConnectionOnlyReads)
{
    std::exception_ptr failure;
    ASSERT_TRUE(db::BackgroundThread::post(
        &m_window, QStringLiteral("a write"),
        [] {
            db::shared().execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values ('N2', 'b')"));
            return db::BackgroundThread::Paint();
        },
        [&](std::exception_ptr error) { failure = error; }));
    settle();
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.fault(), db::DbError::Fault::None) << error.description().toStdString();
    }
    EXPECT_EQ(m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(), 1);
}

// A window gone before its answer arrives is not painted.
TEST_F(BackgroundThreadTest, AnAnswerForAWindowThatIsGoneIsDropped)
{
    auto *window = new QObject;
    bool painted = false;
    ASSERT_TRUE(db::BackgroundThread::post(window, QStringLiteral("read"), [&painted] {
        return db::BackgroundThread::Paint([&painted] { painted = true; });
    }));
    ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
    delete window;
    QCoreApplication::processEvents();
    EXPECT_FALSE(painted);
}

// A window closed while its read waits for its turn asks nothing more: the
// read is dropped before it runs, and the window's reads after it still run.
TEST_F(BackgroundThreadTest, AReadOfAWindowClosedBeforeItsTurnNeverRuns)
{
    std::atomic<bool> release{false};
    ASSERT_TRUE(db::BackgroundThread::post(&m_window, QStringLiteral("held"), [&release] {
        while (!release)
            QThread::msleep(5);
        return db::BackgroundThread::Paint();
    }));
    auto *closing = new QObject;
    std::atomic<bool> ran{false};
    bool failed = false;
    ASSERT_TRUE(db::BackgroundThread::post(
        closing, QStringLiteral("read of the closed window"),
        [&ran] {
            ran = true;
            return db::BackgroundThread::Paint();
        },
        [&failed](std::exception_ptr) { failed = true; }));
    postCount(QStringLiteral("read of the window that stays"));
    delete closing;
    release = true;
    settle();
    EXPECT_FALSE(ran) << "the read of a closed window ran";
    EXPECT_FALSE(failed);
    EXPECT_EQ(m_painted, QList<int>{1});
}

// Stopping the thread while a read waits behind another program's lock
// ends within the read's bound; the lock is still honoured by the nurse's
// connection, after a stop and after a start and a reopen of the thread's.
TEST_F(BackgroundThreadTest, StoppingEndsAWaitingReadAndTheLockStaysHonoured)
{
    db::LockHolder lock(file(), 20000);
    ASSERT_TRUE(lock.holds());
    postCount(QStringLiteral("poll"));
    QTest::qWait(100);
    QElapsedTimer stopping;
    stopping.start();
    db::BackgroundThread::stop();
    EXPECT_LT(stopping.elapsed(), 2 * db::kBackgroundBoundMs);
    EXPECT_FALSE(db::BackgroundThread::running());

    db::BackgroundThread::start();
    postCount(QStringLiteral("poll"));
    settle();
    EXPECT_TRUE(m_painted.isEmpty());
    EXPECT_THROW(m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values ('N3', 'c')")),
                 db::DbError);
    lock.release();
    EXPECT_EQ(m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(), 1);
}

namespace {

/// The program log's lines while this lives, from every thread.
class OutageLog
{
public:
    OutageLog()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            const std::lock_guard<std::mutex> lock(mutex());
            lines() << text;
        });
    }
    ~OutageLog() { qInstallMessageHandler(m_previous); }
    OutageLog(const OutageLog &) = delete;
    OutageLog &operator=(const OutageLog &) = delete;

    QStringList taken()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        QStringList all;
        all.swap(lines());
        return all;
    }

private:
    static QStringList &lines()
    {
        static QStringList all;
        return all;
    }
    static std::mutex &mutex()
    {
        static std::mutex instance;
        return instance;
    }
    QtMessageHandler m_previous = nullptr;
};

qsizetype linesWith(const QStringList &lines, const char *words)
{
    return std::count_if(lines.cbegin(), lines.cend(), [words](const QString &line) { return line.contains(QLatin1String(words)); });
}

} // namespace

// An outage costs the log one line as it begins and one as a read is
// answered again, however many background reads try meanwhile: behind
// another program's lock a read that reads no table (the time, a constant)
// still answers, but the database has not, so the outage goes on; with the
// file gone, the tries to open it again add nothing; once the file is back
// and a read of it answers, one line says so.
TEST_F(BackgroundThreadTest, AnOutageIsLoggedOnceAndEndsOnlyWhenTheDatabaseAnswersARead)
{
    const auto postClock = [this] {
        ASSERT_TRUE(db::BackgroundThread::post(&m_window, QStringLiteral("the clock"), [] {
            db::shared().query(QStringLiteral("select 1"));
            return db::BackgroundThread::Paint();
        }));
    };
    OutageLog log;
    {
        db::LockHolder lock(file(), 30000);
        ASSERT_TRUE(lock.holds());
        for (int turn = 0; turn < 4; ++turn) {
            postCount(QStringLiteral("poll"));
            settle();
            postClock();
            settle();
        }
        EXPECT_TRUE(m_painted.isEmpty());
        const QStringList lines = log.taken();
        EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_EQ(linesWith(lines, "gave way to the database"), 1) << lines.join(u'\n').toStdString();
    }
    postCount(QStringLiteral("poll"));
    settle();
    EXPECT_EQ(m_painted, QList<int>{1});
    QStringList lines = log.taken();
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(linesWith(lines, "The database answers background reads again; 4 background calls gave way meanwhile"), 1)
        << lines.join(u'\n').toStdString();

    // The file gone (moved away), five turns of polls: one line.
    const QString away = file() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(file(), away));
    for (int turn = 0; turn < 5; ++turn) {
        postCount(QStringLiteral("poll"));
        settle();
    }
    lines = log.taken();
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(linesWith(lines, "gave way to the database"), 1) << lines.join(u'\n').toStdString();
    // It says what the engine found: the file is not there.
    EXPECT_EQ(linesWith(lines, "is not there"), 1) << lines.join(u'\n').toStdString();
    m_painted.clear();
    ASSERT_TRUE(QFile::rename(away, file()));
    postCount(QStringLiteral("poll"));
    settle();
    EXPECT_EQ(m_painted, QList<int>{1});
    lines = log.taken();
    EXPECT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(linesWith(lines, "The database answers background reads again; 5 background calls gave way meanwhile"), 1)
        << lines.join(u'\n').toStdString();
}

// A connection no second session can join (a private in-memory database)
// is refused: the caller reads itself, as before.
TEST(BackgroundThreadMemory, APrivateInMemoryDatabaseIsNotHandedOver)
{
    db::Connection memory;
    memory.open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
    db::setShared(&memory);
    db::BackgroundThread::start();
    QObject window;
    EXPECT_FALSE(db::BackgroundThread::post(&window, QStringLiteral("read"), [] { return db::BackgroundThread::Paint(); }));
    db::BackgroundThread::stop();
    db::setShared(nullptr);
}

} // namespace
