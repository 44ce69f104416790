#pragma once

// The supervisor's daily monitoring sheet as it is stored: all activity rows
// of a date packed into one text, "activity:c1:c2:c3:|" per row, the counts
// of the three shifts as typed. The printed sheet and other readers of the
// stored record rely on this layout, so it has no escaping: ":" and "|"
// never stand in an activity's name.

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace SupervisorSheet {

/// One row of the sheet: the activity and its counts for the 6AM-2PM,
/// 2PM-10PM and 10PM-6AM shifts, as typed.
struct ActivityCounts
{
    QString activity;
    std::array<QString, 3> counts;

    bool operator==(const ActivityCounts &) const = default;
};

/// The stored text of the rows that name an activity, in their order.
QString pack(const QList<ActivityCounts> &rows);

/// The rows of a stored text, one per row it holds (a row without any ":"
/// comes back empty, as the sheet shows it); none when the text holds no
/// complete row.
QList<ActivityCounts> unpack(const QString &value);

/// A count read as the sheet adds it, whole: 0 for a blank, nothing for a
/// text that is no number as it stands ("1,5", "3x"), never the number it
/// begins with.
std::optional<double> countValue(const QString &count);

/// The row total as the sheet shows it: "3", "2.5"; empty while a count of
/// the row is no number (stored so by another program), rather than a sum
/// of part of it.
QString totalText(const std::array<QString, 3> &counts);

} // namespace SupervisorSheet
