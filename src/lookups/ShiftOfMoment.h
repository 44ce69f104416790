#pragma once

// Which nursing shift, and which day, a moment belongs to: the one rule the
// notes, the level of care, the shift sheets and the fluid balance share.

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <optional>

namespace lookups {

/// A shift's hours as its name writes them ("6AM-2PM", "10PM-6AM",
/// "7:30AM-3:30PM"), in minutes after midnight.
struct ShiftHours
{
    int start = 0;
    int end = 0;
    /// The shift runs past midnight into the next day.
    bool crossesMidnight() const { return end <= start; }
};

/// The hours a shift's name writes; none for a name that writes no hours.
std::optional<ShiftHours> shiftHours(const QString &name);

/// A moment's shift and the day the shift began: the night shift's hours
/// after midnight belong to the day before.
struct ShiftOfMoment
{
    QString shift;
    QDate day;
};

/// The built-in shifts, in their order: "6AM-2PM", "2PM-10PM", "10PM-6AM",
/// "6AM-6PM", "6PM-6AM".
const QStringList &builtInShifts();

/// The shift of `shifts` (the station's list, or the built-in one) that
/// `moment` belongs to, and the day it began. A shift takes its hours and
/// the hour after its end, the hand-over hour in which its nurses chart
/// what they did; where two shifts take a moment, the one listed first has
/// it. So with the built-in list 06:00 to 14:59 is "6AM-2PM", 15:00 to
/// 22:59 "2PM-10PM", and 23:00 to 05:59 "10PM-6AM", filed from midnight on
/// under the day before. A list whose names write no hours that take the
/// moment gives its first shift, on the moment's day.
ShiftOfMoment shiftOfMoment(const QDateTime &moment, const QStringList &shifts = builtInShifts());

} // namespace lookups
