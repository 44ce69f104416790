#pragma once

// The antimicrobial stewardship form of an antimicrobial order, put before the
// nurse in the report viewer. The pharmacy request forms print it for each
// order that reaches its sixth day when saved; the station's list of sixth-day
// orders prints it on demand. Pressing print in the viewer stamps the order's
// logbook line with the time and the nurse.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace stewardship {

/// Reads the server's clock and shows the form dated then: the patient, the
/// antimicrobial as ordered, the course's first day and an expiry one day
/// after the form's date. `requestNum` is the logbook line the viewer's print
/// stamps in the name of `userID`, the nurse the form names on duty. Answers the expiry once the viewer has
/// closed, or nothing (after telling) when the form could not be opened. A
/// viewer that fails to show is told, and counts as shown. Inside
/// ui::printAfterSave (the form follows a save the database kept), a
/// database that does not answer is told as that save kept and the form not
/// printed.
std::optional<QDateTime> Print(const QString &patient, const QString &antimicrobial, const QVariant &firstDay,
                               const QString &requestNum, const QString &userID);

} // namespace stewardship
