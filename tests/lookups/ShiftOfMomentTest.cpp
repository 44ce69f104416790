// Which shift and which day a moment belongs to: the night shift is filed
// under the day it began; the hand-over hour stays with the leaving shift.

#include "lookups/ShiftOfMoment.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    QTime time;
    const char *shift;
    int dayOffset;
};

TEST(ShiftOfMoment, TheBuiltInShiftsByTheClock)
{
    const QDate day(2026, 12, 19);
    const Case cases[] = {
        {QTime(0, 2), "10PM-6AM", -1},   {QTime(5, 59), "10PM-6AM", -1}, {QTime(6, 0), "6AM-2PM", 0},
        {QTime(14, 59), "6AM-2PM", 0},   {QTime(15, 0), "2PM-10PM", 0},  {QTime(22, 59), "2PM-10PM", 0},
        {QTime(23, 0), "10PM-6AM", 0},   {QTime(23, 59, 59), "10PM-6AM", 0},
    };
    for (const Case &c : cases) {
        const lookups::ShiftOfMoment found = lookups::shiftOfMoment(QDateTime(day, c.time));
        EXPECT_EQ(found.shift, QLatin1String(c.shift)) << c.time.toString().toStdString();
        EXPECT_EQ(found.day, day.addDays(c.dayOffset)) << c.time.toString().toStdString();
    }
}

TEST(ShiftOfMoment, AStationsOwnShiftsAndNamesThatWriteNoHours)
{
    const QDate day(2026, 12, 19);
    const QStringList station{QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"), QStringLiteral("11pm - 7am")};
    // A note begun just after midnight is the night's, never the list's first.
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(0, 2)), station).shift, QStringLiteral("11pm - 7am"));
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(0, 2)), station).day, day.addDays(-1));
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(10, 0)), station).shift, QStringLiteral("7AM-3PM"));
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(18, 0)), station).shift, QStringLiteral("3PM-11PM"));
    const QStringList halfHours{QStringLiteral("7:30AM-7:30PM"), QStringLiteral("7:30PM-7:30AM")};
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(21, 0)), halfHours).shift, QStringLiteral("7:30PM-7:30AM"));
    EXPECT_EQ(lookups::shiftOfMoment(QDateTime(day, QTime(7, 0)), halfHours).day, day.addDays(-1));
    // Names that write no hours: the list's first, on the moment's day.
    const QStringList named{QStringLiteral("Morning"), QStringLiteral("Night")};
    const lookups::ShiftOfMoment unnamed = lookups::shiftOfMoment(QDateTime(day, QTime(0, 2)), named);
    EXPECT_EQ(unnamed.shift, QStringLiteral("Morning"));
    EXPECT_EQ(unnamed.day, day);
    EXPECT_FALSE(lookups::shiftHours(QStringLiteral("13PM-2AM")).has_value());
}

} // namespace
