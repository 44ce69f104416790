#include "platform/db/Clock.h"

#include <QElapsedTimer>

#include <sqlite3.h>

#include <mutex>

namespace db {

namespace {

enum class Mode { Real, Running, StandingStill };

/// What a test set; read by the window's thread and the stand-in's threads.
struct TestClock
{
    std::mutex lock;
    Mode mode = Mode::Real;
    /// Running: added to the real date and time. Standing still: its value.
    qint64 wallMs = 0;
    /// Added to the real steady clock, which runs on even while the date and
    /// time stand still (the workstation's time passes as a nurse works).
    qint64 steadyMs = 0;
    qint64 setMoment = 0;
};

TestClock &testClock()
{
    static TestClock clock;
    return clock;
}

qint64 realSteadyMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

qint64 realWallMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The stand-in reads "now" through SQLite's operating-system layer. A layer
// that passes everything to the default one except the clock gives its
// GETDATE() the program's computer clock, test settings included.

sqlite3_vfs *g_original = nullptr;
sqlite3_vfs g_clockVfs;

int currentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    // The Unix epoch is Julian day 2440587.5.
    constexpr sqlite3_int64 unixEpochInJulianMs = 210866760000000LL;
    *now = unixEpochInJulianMs + Clock::computerMs();
    return SQLITE_OK;
}

int currentTime(sqlite3_vfs *vfs, double *now)
{
    sqlite3_int64 milliseconds = 0;
    const int rc = currentTimeInt64(vfs, &milliseconds);
    *now = double(milliseconds) / 86400000.0;
    return rc;
}

} // namespace

void installStandInClock()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_original = sqlite3_vfs_find(nullptr);
        if (!g_original)
            return;
        g_clockVfs = *g_original;
        g_clockVfs.zName = "station-clock";
        g_clockVfs.pNext = nullptr;
        g_clockVfs.xCurrentTime = currentTime;
        g_clockVfs.xCurrentTimeInt64 = currentTimeInt64;
        sqlite3_vfs_register(&g_clockVfs, 1);
    });
}

qint64 Clock::computerMs()
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    switch (clock.mode) {
    case Mode::Real:
        return realWallMs();
    case Mode::Running:
        return realWallMs() + clock.wallMs;
    case Mode::StandingStill:
        return clock.wallMs;
    }
    return realWallMs();
}

QDateTime Clock::computerNow()
{
    return QDateTime::fromMSecsSinceEpoch(computerMs());
}

qint64 Clock::steadyMs()
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    return realSteadyMs() + clock.steadyMs;
}

void Clock::setForTest(const QDateTime &localTime, bool running)
{
    installStandInClock();
    const qint64 target = localTime.toMSecsSinceEpoch();
    // The steady clock takes the same step, so that a server's moment read
    // before the step moves by it too.
    const qint64 step = target - computerMs();
    const qint64 steadyNow = steadyMs();
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    clock.setMoment = target;
    clock.mode = running ? Mode::Running : Mode::StandingStill;
    clock.wallMs = running ? target - realWallMs() : target;
    clock.steadyMs = steadyNow + step - realSteadyMs();
}

void Clock::jumpForTest(qint64 ms)
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    if (clock.mode == Mode::Real) {
        clock.mode = Mode::Running;
        clock.wallMs = 0;
        clock.steadyMs = 0;
    }
    clock.wallMs += ms;
    clock.steadyMs += ms;
}

void Clock::resetForTest()
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    clock.mode = Mode::Real;
    clock.wallMs = 0;
    clock.steadyMs = 0;
    clock.setMoment = 0;
}

qint64 Clock::setMomentForTest()
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    return clock.mode == Mode::Real ? 0 : clock.setMoment;
}

bool Clock::standingStillForTest()
{
    TestClock &clock = testClock();
    const std::lock_guard hold(clock.lock);
    return clock.mode == Mode::StandingStill;
}

ServerMoment ServerMoment::from(const QDateTime &serverNow)
{
    ServerMoment moment;
    moment.m_read = serverNow;
    moment.m_readAt = Clock::steadyMs();
    return moment;
}

QDateTime ServerMoment::now() const
{
    if (!m_read.isValid())
        return {};
    return m_read.addMSecs(Clock::steadyMs() - m_readAt);
}

QDateTime ServerMoment::nowToTheSecond() const
{
    const QDateTime moment = now();
    if (!moment.isValid())
        return {};
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace db
