#include "platform/sys/SingleInstance.h"
#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

const char *const kLockVariable = "STATION_TEST_INSTANCE_LOCK";
const char *const kStartVariable = "STATION_TEST_START_SIGNAL";

bool running(const QProcess &process)
{
    return process.state() != QProcess::NotRunning;
}

} // namespace

// The earlier instance, a helper process of the tests below. It takes the
// lock, says so, and waits to be ended.
STATION_TEST_HELPER(SingleInstanceHoldsTheLock)
{
    const QByteArray lock = qgetenv(kLockVariable);
    if (lock.isEmpty())
        return 2;
    sys::useInstanceLockForTests(QString::fromLocal8Bit(lock));
    sys::ClaimInstance();
    std::printf("ready\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

// A copy of the program started at the same instant as another: it waits
// for the start signal (a file appearing), then starts as the program does.
STATION_TEST_HELPER(SingleInstanceStartsAtTheSignal)
{
    const QByteArray lock = qgetenv(kLockVariable);
    const QByteArray start = qgetenv(kStartVariable);
    if (lock.isEmpty() || start.isEmpty())
        return 2;
    sys::useInstanceLockForTests(QString::fromLocal8Bit(lock));
    std::printf("waiting\n");
    std::fflush(stdout);
    while (!QFile::exists(QString::fromLocal8Bit(start)))
        QThread::usleep(200);
    sys::KillPreviousInstance(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    std::printf("running\n");
    std::fflush(stdout);
    QThread::sleep(60);
    return 0;
}

class SingleInstance : public ::testing::Test
{
protected:
    SingleInstance() { sys::useInstanceLockForTests(lockPath()); }
    ~SingleInstance() override
    {
        if (running(child)) {
            child.kill();
            child.waitForFinished();
        }
        sys::useInstanceLockForTests({});
    }

    QString lockPath() const { return dir.filePath(QStringLiteral("station.instance")); }

    /// Starts `program` (this test program, or a copy of it elsewhere) as
    /// the earlier instance holding the lock.
    void startEarlierInstance(const QString &program = QCoreApplication::applicationFilePath())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLockVariable), lockPath());
        child.setProcessEnvironment(environment);
        child.start(program, testsupport::helperArguments("SingleInstanceHoldsTheLock"));
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(waitForLine(child, "ready"));
    }

    static bool waitForLine(QProcess &process, const QByteArray &line)
    {
        QByteArray out = process.readAllStandardOutput();
        while (!out.contains(line) && process.waitForReadyRead(20000))
            out += process.readAllStandardOutput();
        return out.contains(line);
    }

    QTemporaryDir dir;
    QProcess child;
};

TEST_F(SingleInstance, SecondStartEndsTheEarlierInstanceAndTakesItsPlace)
{
    startEarlierInstance();
    EXPECT_EQ(sys::PreviousInstanceId(), child.processId());

    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(sys::KillPreviousInstance(self + QStringLiteral(".exe")), child.processId());
    EXPECT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(running(child));

    // This process goes on and now holds the lock; a third start would end it.
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readAll().trimmed().toLongLong(), QCoreApplication::applicationPid());
    EXPECT_EQ(sys::PreviousInstanceId(), 0) << "the starting process is never its own previous instance";
}

TEST_F(SingleInstance, LockOfAnotherProgramEndsNothing)
{
    // The lock names a process id that now belongs to another program.
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    QFile lock(lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(child.processId()) + '\n');
    lock.close();

    EXPECT_FALSE(sys::PreviousInstanceRunning());
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(sys::KillPreviousInstance(self), 0);
    EXPECT_FALSE(child.waitForFinished(300));
    EXPECT_TRUE(running(child));
}

TEST_F(SingleInstance, SameNameElsewhereHoldingTheLockIsNeverEnded)
{
    // Another program file of the same name (here: a copy of this program
    // in another folder) holds the lock.
    const QString copy = dir.filePath(QStringLiteral("elsewhere/")
                                      + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    startEarlierInstance(copy);

    EXPECT_EQ(sys::PreviousInstanceId(), 0);
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(sys::KillPreviousInstance(self), 0);
    EXPECT_FALSE(child.waitForFinished(300));
    EXPECT_TRUE(running(child));
}

TEST_F(SingleInstance, TwoCopiesStartedAtTheSameInstantEndWithOneRunning)
{
    const QString startSignal = dir.filePath(QStringLiteral("start"));
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(startSignal);
        QProcess copies[2];
        for (QProcess &copy : copies) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kLockVariable), lockPath());
            environment.insert(QString::fromLatin1(kStartVariable), startSignal);
            copy.setProcessEnvironment(environment);
            copy.start(QCoreApplication::applicationFilePath(),
                       testsupport::helperArguments("SingleInstanceStartsAtTheSignal"));
            ASSERT_TRUE(copy.waitForStarted());
            ASSERT_TRUE(waitForLine(copy, "waiting"));
        }
        QFile signal(startSignal);
        ASSERT_TRUE(signal.open(QIODevice::WriteOnly));
        signal.close();

        // One copy ends the other and runs on, holding the lock.
        QDeadlineTimer deadline(20000);
        while (!copies[0].waitForFinished(10) && !copies[1].waitForFinished(10) && !deadline.hasExpired()) {
        }
        const int ended = running(copies[0]) ? 1 : 0;
        QProcess &survivor = copies[1 - ended];
        ASSERT_FALSE(running(copies[ended])) << "both copies still run";
        EXPECT_EQ(copies[ended].exitStatus(), QProcess::CrashExit) << "it was ended, it did not give up";
        ASSERT_TRUE(waitForLine(survivor, "running"));
        EXPECT_TRUE(running(survivor));
        EXPECT_EQ(sys::PreviousInstanceId(), survivor.processId());

        survivor.kill();
        survivor.waitForFinished();
    }
}

TEST_F(SingleInstance, NoLockMeansNoEarlierInstance)
{
    EXPECT_FALSE(sys::PreviousInstanceRunning());
    sys::ClaimInstance();
    EXPECT_FALSE(sys::PreviousInstanceRunning());
    EXPECT_TRUE(QFile::exists(lockPath()));
}
