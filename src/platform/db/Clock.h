#pragma once

// The clocks the program reads, in one place: the computer's date and time,
// a steady clock for the time gone since a read, and the server's moment as
// a read of it brought it. The stand-in database reads its GETDATE() from
// the same computer clock, so that a test which moves the clock moves the
// demo's server with it.

#include <QDateTime>

namespace db {

/// The computer's clocks as the program reads them. In the program they are
/// the real clocks; a test may set them to a moment (standing still, or
/// moving on from it) and jump them, the stand-in's GETDATE() included.
class Clock
{
public:
    /// The computer's local date and time.
    static QDateTime computerNow();
    /// The computer's time in milliseconds since the Unix epoch.
    static qint64 computerMs();
    /// A steady count of milliseconds: the time gone between two readings.
    /// A test's set or jump moves it by the same step as the date and time.
    static qint64 steadyMs();

    /// Tests: the clocks read `localTime` from now on; `running` lets the
    /// date and time move on from it, otherwise they stand still until set
    /// or jumped (the steady clock runs on either way).
    static void setForTest(const QDateTime &localTime, bool running);
    /// Tests: the clocks jump forward (or back) by `ms`.
    static void jumpForTest(qint64 ms);
    /// Tests: the real clocks again.
    static void resetForTest();
    /// Tests: the moment the clocks were last set to (ms since the Unix
    /// epoch), or 0 while they are the real ones.
    static qint64 setMomentForTest();
    /// Tests: whether the clocks stand still.
    static bool standingStillForTest();
};

/// Gives the stand-in database's GETDATE() the computer clock above; called
/// before the stand-in opens its first connection.
void installStandInClock();

/// The server's clock as one read of it brought it, moving on by the steady
/// clock: the server's time now without asking the server again.
class ServerMoment
{
public:
    ServerMoment() = default;
    /// The server's time `serverNow`, read just now.
    static ServerMoment from(const QDateTime &serverNow);

    bool isValid() const { return m_read.isValid(); }
    /// The server's date and time now, to the millisecond.
    QDateTime now() const;
    /// The server's date and time now, to the whole second (what a box of
    /// hours, minutes and seconds shows and a stamp stores).
    QDateTime nowToTheSecond() const;

private:
    QDateTime m_read;
    qint64 m_readAt = 0;
};

} // namespace db
