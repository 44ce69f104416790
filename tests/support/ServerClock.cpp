#include "support/ServerClock.h"

#include "platform/db/Clock.h"

qint64 fixedServerTime()
{
    // The Unix epoch is Julian day 2440587.5.
    constexpr qint64 unixEpochInJulianMs = 210866760000000LL;
    const qint64 set = db::Clock::setMomentForTest();
    return set == 0 ? 0 : unixEpochInJulianMs + set;
}

ServerClock::ServerClock()
{
    db::installStandInClock();
}

ServerClock::~ServerClock()
{
    db::Clock::resetForTest();
}

void ServerClock::set(const QDateTime &localTime)
{
    db::Clock::setForTest(localTime, false);
}

void ServerClock::start(const QDateTime &localTime)
{
    db::Clock::setForTest(localTime, true);
}

void ServerClock::jump(qint64 seconds)
{
    db::Clock::jumpForTest(seconds * 1000);
}
