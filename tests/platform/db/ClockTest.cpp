// The program's clocks and the stand-in's GETDATE() are one clock that a
// test can set, let run and jump: a night can be stepped through.

#include "support/ServerClock.h"
#include "support/StandInDatabase.h"

#include "platform/db/Clock.h"

#include <gtest/gtest.h>

namespace {

QDateTime serverGetDate(testsupport::StandInDatabase &db)
{
    return db.connection().query(QStringLiteral("select GETDATE() AS Tdate")).value(0, 0).toDateTime();
}

TEST(Clock, TheStandInsGetDateFollowsTheProgramsClockAcrossMidnight)
{
    ServerClock clock;
    clock.start(QDateTime(QDate(2026, 12, 18), QTime(23, 59, 30)));
    testsupport::StandInDatabase db;
    const QDateTime before = serverGetDate(db);
    EXPECT_EQ(before.date(), QDate(2026, 12, 18));
    EXPECT_GE(before.time(), QTime(23, 59, 30));
    EXPECT_LT(before.time(), QTime(23, 59, 40));
    // The clock runs on from what was set, and a jump takes it (and the
    // steady clock a server's moment moves by) past midnight together.
    const db::ServerMoment moment = db::ServerMoment::from(before);
    clock.jump(45);
    const QDateTime after = serverGetDate(db);
    EXPECT_EQ(after.date(), QDate(2026, 12, 19));
    EXPECT_LT(after.time(), QTime(0, 0, 30));
    EXPECT_EQ(moment.now().date(), QDate(2026, 12, 19));
    EXPECT_LE(qAbs(moment.now().secsTo(db::Clock::computerNow())), 1);
    EXPECT_LE(qAbs(after.secsTo(db::Clock::computerNow())), 1);
}

TEST(Clock, AStandingClockStandsUntilJumpedAndTheRealOneComesBack)
{
    const QDateTime set(QDate(2024, 2, 29), QTime(10, 0));
    {
        ServerClock clock;
        clock.set(set);
        testsupport::StandInDatabase db;
        EXPECT_EQ(serverGetDate(db), set);
        EXPECT_EQ(db::Clock::computerNow(), set);
        const db::ServerMoment moment = db::ServerMoment::from(set);
        clock.jump(4 * 3600);
        EXPECT_EQ(serverGetDate(db), set.addSecs(4 * 3600));
        EXPECT_EQ(moment.nowToTheSecond(), set.addSecs(4 * 3600));
    }
    EXPECT_LE(qAbs(db::Clock::computerNow().secsTo(QDateTime::currentDateTime())), 1);
}

} // namespace
