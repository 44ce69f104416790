#pragma once

#include <QDateTime>

/// Sets the clock that the stand-in database reads for getdate(): the clock
/// of "the server". Database connections opened while one lives read the
/// time it was set to (the real clock until then); destroying it gives them
/// the real clock back. Construct it before the test's database is opened.
class ServerClock
{
public:
    ServerClock();
    ~ServerClock();
    ServerClock(const ServerClock &) = delete;
    ServerClock &operator=(const ServerClock &) = delete;

    /// The server's local date and time from now on.
    void set(const QDateTime &localTime);
};

/// The time a ServerClock has set, as the stand-in reads it (milliseconds
/// since the Julian epoch), or 0 while the real clock runs.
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
