#include "lookups/ShiftOfMoment.h"

#include <QRegularExpression>

namespace lookups {

namespace {

constexpr int kDay = 24 * 60;
/// The hour after a shift's end in which its nurses still chart.
constexpr int kHandOver = 60;

/// Minutes after midnight of "6", "6:30" with "AM" or "PM".
int minutesOf(const QString &hour, const QString &minute, const QString &half)
{
    const int h = hour.toInt() % 12;
    const int m = minute.isEmpty() ? 0 : minute.toInt();
    return (half.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0 ? h + 12 : h) * 60 + m;
}

/// Whether `minute` (after midnight) falls in [from, from + length), going
/// round midnight.
bool within(int minute, int from, int length)
{
    return (minute - from + kDay) % kDay < length;
}

} // namespace

std::optional<ShiftHours> shiftHours(const QString &name)
{
    static const QRegularExpression written(
        QStringLiteral(R"(^\s*(\d{1,2})(?::([0-5]\d))?\s*([AP]M)\s*-\s*(\d{1,2})(?::([0-5]\d))?\s*([AP]M)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = written.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const int startHour = match.captured(1).toInt();
    const int endHour = match.captured(4).toInt();
    if (startHour < 1 || startHour > 12 || endHour < 1 || endHour > 12)
        return std::nullopt;
    return ShiftHours{minutesOf(match.captured(1), match.captured(2), match.captured(3)),
                      minutesOf(match.captured(4), match.captured(5), match.captured(6))};
}

const QStringList &builtInShifts()
{
    static const QStringList shifts{QStringLiteral("6AM-2PM"), QStringLiteral("2PM-10PM"), QStringLiteral("10PM-6AM"),
                                    QStringLiteral("6AM-6PM"), QStringLiteral("6PM-6AM")};
    return shifts;
}

ShiftOfMoment shiftOfMoment(const QDateTime &moment, const QStringList &shifts)
{
    const QTime time = moment.time();
    const int minute = time.hour() * 60 + time.minute();
    for (const QString &shift : shifts) {
        const std::optional<ShiftHours> hours = shiftHours(shift);
        if (!hours)
            continue;
        const int length = (hours->end - hours->start + kDay) % kDay;
        const int taken = qMin((length == 0 ? kDay : length) + kHandOver, kDay);
        if (!within(minute, hours->start, taken))
            continue;
        // A moment before the shift's start hour on its own clock face is
        // in the part of the shift after midnight: the shift began the day
        // before.
        const bool afterMidnight = minute < hours->start;
        return {shift, afterMidnight ? moment.date().addDays(-1) : moment.date()};
    }
    return {shifts.isEmpty() ? QString() : shifts.first(), moment.date()};
}

} // namespace lookups
