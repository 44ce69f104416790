#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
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

bool running(const QProcess &process)
{
    return process.state() != QProcess::NotRunning;
}

} // namespace

// The earlier instance: only runs as the child of the test below. It takes
// the lock, says so, and waits to be ended.
TEST(SingleInstanceChild, HoldsTheLock)
{
    const QByteArray lock = qgetenv(kLockVariable);
    if (lock.isEmpty())
        GTEST_SKIP() << "runs only as the earlier instance of SingleInstance tests";
    sys::useInstanceLockForTests(QString::fromLocal8Bit(lock));
    sys::ClaimInstance();
    std::printf("ready\n");
    std::fflush(stdout);
    QThread::sleep(60);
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

    void startEarlierInstance()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLockVariable), lockPath());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SingleInstanceChild.HoldsTheLock")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains("ready") && child.waitForReadyRead(20000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready")) << out.constData();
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

TEST_F(SingleInstance, NoLockMeansNoEarlierInstance)
{
    EXPECT_FALSE(sys::PreviousInstanceRunning());
    sys::ClaimInstance();
    EXPECT_FALSE(sys::PreviousInstanceRunning());
    EXPECT_TRUE(QFile::exists(lockPath()));
}
