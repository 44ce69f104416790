#pragma once

#include <QDateTime>
#include <QString>

/// Time gone by since a moment, as text: the idle lock asks it for whole
/// minutes since the nurse's last activity.
class ElapseTimer
{
public:
    /// The whole seconds from `start` to now (the computer's clock, as
    /// modStart::LocalNow() reads it), formatted in display mode `mode`:
    /// 1 the seconds part ("05"); 2 whole minutes ("0", "59", "61"; exactly
    /// sixty reads "00"); 3 whole hours; 4 "45", "2 min 05" or
    /// "1 hr 2 min 05"; any other mode the empty text.
    QString Elapsed(const QDateTime &start, qint32 mode) const;

private:
    static QString FormatElapsed(qint32 seconds, qint32 mode);
};
