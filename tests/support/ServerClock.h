#pragma once

#include <QDateTime>

/// Sets the clock of "the server": the stand-in database's getdate() and the
/// program's own clocks (db::Clock) read it. `set` makes it stand still at a
/// moment; `start` lets it move on from one; `jump` moves it on at once (a
/// night's idle, a step past midnight). Destroying it gives everything the
/// real clock back.
class ServerClock
{
public:
    ServerClock();
    ~ServerClock();
    ServerClock(const ServerClock &) = delete;
    ServerClock &operator=(const ServerClock &) = delete;

    /// The server's local date and time from now on, standing still.
    void set(const QDateTime &localTime);
    /// The server's local date and time from now on, moving on from it.
    void start(const QDateTime &localTime);
    /// The clock jumps on by `seconds` (back where negative).
    void jump(qint64 seconds);
};

/// The time a ServerClock has set (milliseconds since the Julian epoch),
/// or 0 while the real clock runs.
qint64 fixedServerTime();

/// A fixture's first base, so that the server's clock is set before the
/// fixture's database opens (bases are built in the order they are named):
///
///     class ReportDateTest : protected FixedServerClock, public ReportTest
///     {
///     protected:
///         ReportDateTest() : FixedServerClock(QDateTime(QDate(2024, 2, 29), QTime(10, 0))) {}
///     };
class FixedServerClock
{
protected:
    explicit FixedServerClock(const QDateTime &serverNow) { fixedClock.set(serverNow); }
    ServerClock fixedClock;
};
