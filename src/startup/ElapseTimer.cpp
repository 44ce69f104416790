#include "startup/ElapseTimer.h"

#include "startup/modAutoLock.h"

namespace {
// Division rounded down, also for a clock set back (negative seconds).
qint32 floorDiv(qint32 value, qint32 divisor)
{
    const qint32 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

QString twoDigits(qint32 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString ElapseTimer::Elapsed(const QDateTime &start, qint32 mode) const
{
    return FormatElapsed(qint32(start.secsTo(modStart::LocalNow())), mode);
}

QString ElapseTimer::FormatElapsed(qint32 seconds, qint32 mode)
{
    const qint32 minutes = floorDiv(seconds, 60);
    const qint32 hours = floorDiv(minutes, 60);
    const QString secondsPart = twoDigits(seconds - 60 * minutes);
    const QString minutesPart = QString::number(minutes - 60 * hours);
    switch (mode) {
    case 1:
        return secondsPart;
    case 2:
        return minutes == 60 ? QStringLiteral("00") : QString::number(minutes);
    case 3:
        return QString::number(hours);
    case 4:
        if (minutes == 0)
            return secondsPart;
        if (hours == 0)
            return QString::number(minutes) + QStringLiteral(" min ") + secondsPart;
        return QString::number(hours) + QStringLiteral(" hr ") + minutesPart + QStringLiteral(" min ") + secondsPart;
    default:
        return {};
    }
}
