#include "platform/sys/SingleInstance.h"
#include "support/HelperProcess.h"
#include "support/NewStart.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>

namespace {

const char *const kLockVariable = testsupport::kInstanceLockVariable;
// Longer than a double-click's two starts are apart, with a clock tick to spare.
constexpr int kAWhile = sys::kTogetherMs + 100;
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


// A new start, a helper process of the tests below.
STATION_TEST_HELPER(SingleInstanceNewStart)
{
    return testsupport::startAsTheProgramDoes() ? 0 : 2;
}

// A new start that, once it has the station, runs on as the copy its nurse
// works in: it answers close requests and says when one comes.
STATION_TEST_HELPER(SingleInstanceNewStartRunsOn)
{
    const std::optional<sys::Takeover> how = testsupport::startAsTheProgramDoes();
    if (!how)
        return 2;
    if (*how != sys::Takeover::Taken)
        return 0;
    sys::answerCloseRequests([] {
        std::printf("asked to close\n");
        std::fflush(stdout);
    });
    QTest::qWait(120000);
    return 0;
}

// A copy whose windows take no event any more: it holds the lock and made
// its socket, then never looks at it again.
STATION_TEST_HELPER(SingleInstanceHung)
{
    const QByteArray lock = qgetenv(kLockVariable);
    if (lock.isEmpty())
        return 2;
    sys::useInstanceLockForTests(QString::fromLocal8Bit(lock));
    sys::ClaimInstance();
    if (!sys::answerCloseRequests([] {}))
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    QThread::sleep(120);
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
    EXPECT_EQ(lock.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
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

// The test program stands for the copy running (it holds the lock and
// answers close requests on its event loop); a helper process is the new
// start. The copy is asked once, answers while its nurse's question waits
// (longer than a silent copy would be given), and then either keeps her
// work, and the new start gives way without taking the lock, or closes,
// and the new start takes its place.
TEST_F(SingleInstance, ANewStartAsksTheRunningCopyAndWaitsForItsNurse)
{
    for (const bool nurseKeeps : {true, false}) {
        SCOPED_TRACE(nurseKeeps ? "she keeps her work" : "she lets it go");
        sys::useInstanceLockForTests(lockPath());
        ASSERT_TRUE(sys::ClaimInstance());
        int asked = 0;
        // The copy runs for a while before the new start (one that took
        // the lock as the start began would be its double-click's twin).
        QTest::qWait(kAWhile);
        ASSERT_TRUE(sys::answerCloseRequests([&] {
            ++asked;
            // Her leave question waits a while before she answers.
            QTimer::singleShot(2500, [&, nurseKeeps] {
                if (nurseKeeps) {
                    sys::closeRequestKept();
                } else {
                    sys::stopAnsweringCloseRequests();
                    // The end of the run: the lock goes with the process.
                    sys::useInstanceLockForTests(dir.filePath(QStringLiteral("elsewhere.lock")));
                }
            });
        }));
        QProcess newStart;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLockVariable), lockPath());
        newStart.setProcessEnvironment(environment);
        newStart.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("SingleInstanceNewStart"));
        ASSERT_TRUE(newStart.waitForStarted());
        QByteArray out;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                out += newStart.readAllStandardOutput();
                return newStart.state() == QProcess::NotRunning;
            },
            90000));
        out += newStart.readAllStandardOutput();
        EXPECT_EQ(asked, 1);
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        if (nurseKeeps) {
            EXPECT_EQ(out.trimmed(), "kept " + self);
            EXPECT_EQ(sys::PreviousInstanceId(), 0) << "the new start took the lock of a copy that runs on";
            sys::stopAnsweringCloseRequests();
        } else {
            EXPECT_EQ(out.trimmed(), "taken " + self);
        }
        sys::useInstanceLockForTests(lockPath());
    }
}

// A copy that does not answer is ended as before, so that no copy left
// hanging blocks the ward: one whose windows take no event (it made its
// socket, then hung), and an older program that serves no socket at all
// (the first start after the roll-out of this very version).
TEST_F(SingleInstance, ACopyThatDoesNotAnswerIsEnded)
{
    for (const char *helper : {"SingleInstanceHung", "SingleInstanceHoldsTheLock"}) {
        SCOPED_TRACE(helper);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLockVariable), lockPath());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments(helper));
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(waitForLine(child, "ready"));
        QTest::qWait(kAWhile);

        // The new start is a process begun a while after the copy took the
        // lock, as every new start is (one begun before gives way to it).
        QElapsedTimer took;
        took.start();
        QProcess newStart;
        newStart.setProcessEnvironment(environment);
        newStart.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("SingleInstanceNewStart"));
        ASSERT_TRUE(newStart.waitForStarted());
        ASSERT_TRUE(newStart.waitForFinished(sys::kAnswerMs + 30000));
        EXPECT_EQ(newStart.readAllStandardOutput().trimmed(), "taken " + QByteArray::number(child.processId()));
        EXPECT_TRUE(child.waitForFinished(5000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "it was ended";
        EXPECT_LT(took.elapsed(), sys::kAnswerMs + 10000);
    }
}

// Two starts while a copy runs, 0.15 s apart (a double-click on the
// launcher): both ask the copy, whose nurse is asked once. When she lets it
// close, one start takes its place and the other gives way to it at once
// (status 0), long before the copy's time to end runs out, and never asks
// the copy that took over to close.
TEST_F(SingleInstance, TwoStartsAtOnceLeaveOneCopyThatIsNotAskedAgain)
{
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        sys::useInstanceLockForTests(lockPath());
        ASSERT_TRUE(sys::ClaimInstance());
        QTest::qWait(kAWhile);
        int asked = 0;
        ASSERT_TRUE(sys::answerCloseRequests([&] { ++asked; }));
        QProcess starts[2];
        QByteArray said[2];
        for (QProcess &start : starts) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kLockVariable), lockPath());
            start.setProcessEnvironment(environment);
            start.start(QCoreApplication::applicationFilePath(),
                        testsupport::helperArguments("SingleInstanceNewStartRunsOn"));
            ASSERT_TRUE(start.waitForStarted());
            QTest::qWait(150);
        }
        // Both asked; her leave question takes a moment, then her Yes: the
        // copy's run ends, and the lock goes with the process.
        ASSERT_TRUE(QTest::qWaitFor([] { return sys::newStartsWaiting() == 2; }, 30000));
        QTest::qWait(250);
        EXPECT_EQ(asked, 1);
        sys::stopAnsweringCloseRequests();
        sys::useInstanceLockForTests(dir.filePath(QStringLiteral("elsewhere.lock")));

        // One of them gives way within the time the copy had to answer.
        const auto readAll = [&] {
            for (int index = 0; index < 2; ++index)
                said[index] += starts[index].readAllStandardOutput();
        };
        const bool oneEnded = QTest::qWaitFor(
            [&] {
                readAll();
                return !running(starts[0]) || !running(starts[1]);
            },
            sys::kAnswerMs);
        ASSERT_TRUE(oneEnded) << "neither start ended: " << said[0].constData() << " / " << said[1].constData();
        const int gaveWay = running(starts[0]) ? 1 : 0;
        QProcess &runsOn = starts[1 - gaveWay];
        const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
        EXPECT_EQ(starts[gaveWay].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(starts[gaveWay].exitCode(), 0);
        EXPECT_EQ(said[gaveWay].trimmed(), "gave way " + self);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                readAll();
                return said[1 - gaveWay].contains('\n');
            },
            10000));
        EXPECT_TRUE(running(runsOn));
        sys::useInstanceLockForTests(lockPath());
        EXPECT_EQ(sys::PreviousInstanceId(), runsOn.processId());
        // Nothing asks the copy that took over: the only start that could is gone.
        QTest::qWait(200);
        readAll();
        EXPECT_EQ(said[1 - gaveWay].trimmed(), "taken " + self);

        runsOn.kill();
        runsOn.waitForFinished();
        sys::useInstanceLockForTests(lockPath());
    }
}

// A copy that took the lock after this start began is another start made
// with this one (a double-click) that got there first: this start gives
// way to it at once and asks nothing, ends nothing.
TEST_F(SingleInstance, AStartGivesWayToACopyThatTookTheLockAfterItBegan)
{
    startEarlierInstance();
    QElapsedTimer took;
    took.start();
    qint64 earlier = 0;
    EXPECT_EQ(sys::TakeInstanceOver(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), &earlier),
              sys::Takeover::TakenByAnother);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_FALSE(child.waitForFinished(300));
    EXPECT_TRUE(running(child));
    EXPECT_EQ(sys::PreviousInstanceId(), child.processId());
}
