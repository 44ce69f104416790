// A box showing "now" shows the server's now, date and time together, moves
// on until the nurse sets it, and stores what it shows.

#include "support/ServerClock.h"

#include "platform/ui/Controls.h"
#include "platform/ui/NowBox.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

const QDateTime kBeforeMidnight(QDate(2026, 12, 18), QTime(23, 50, 0));

class NowBoxTest : public ::testing::Test
{
protected:
    NowBoxTest()
    {
        clock.set(kBeforeMidnight);
        date.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
        time.setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    }

    ServerClock clock;
    ui::DatePicker date;
    ui::DatePicker time;
    ui::NowBox now{&date, &time};
};

TEST_F(NowBoxTest, LeftOpenAcrossMidnightTheDateMovesWithTheTimeAndTodayWithThem)
{
    now.setLatestIsToday(true);
    now.restart(kBeforeMidnight);
    EXPECT_EQ(now.shown(), kBeforeMidnight);
    EXPECT_EQ(date.MaxDate(), QDate(2026, 12, 18));
    clock.jump(10 * 60 + 45);
    now.tick();
    EXPECT_EQ(now.shown(), QDateTime(QDate(2026, 12, 19), QTime(0, 0, 45)));
    EXPECT_EQ(date.MaxDate(), QDate(2026, 12, 19));
    EXPECT_EQ(date.text(), QStringLiteral("12/19/2026"));
    // Four hours idle and no tick since: the save's moment is the save's,
    // and the boxes show it before it goes.
    clock.jump(4 * 3600);
    EXPECT_EQ(now.momentAtSave(), QDateTime(QDate(2026, 12, 19), QTime(4, 0, 45)));
    EXPECT_EQ(time.text(), QStringLiteral("04:00:45 AM"));
}

TEST_F(NowBoxTest, AMomentTheNurseSetsIsHersAndStandsStill)
{
    now.setLatestIsToday(true);
    now.restart(kBeforeMidnight);
    // She types a time: the box stops; midnight moves today, not her moment.
    time.setFocus();
    time.setValue(QDateTime(time.Value().date(), QTime(23, 15, 0)));
    EXPECT_TRUE(now.isHeld());
    clock.jump(20 * 60);
    now.tick();
    EXPECT_EQ(date.MaxDate(), QDate(2026, 12, 19));
    EXPECT_EQ(now.momentAtSave(), QDateTime(QDate(2026, 12, 18), QTime(23, 15, 0)));
    // A new entry follows the server again.
    now.restart(db::Clock::computerNow());
    EXPECT_FALSE(now.isHeld());
    EXPECT_EQ(now.shown(), QDateTime(QDate(2026, 12, 19), QTime(0, 10, 0)));
}

} // namespace
