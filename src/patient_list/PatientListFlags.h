#pragma once

// Facts about many admissions at once, for the colours of the patient list:
// one statement for all the rows of a station instead of one per row, since
// the list is read again at every activation of the main window.

#include <QSet>
#include <QString>
#include <QStringList>

namespace patientList {

/// The admission number as the sets below hold it: trimmed, in capitals (the
/// server compares admission numbers without regard to case).
QString admissionKey(const QString &idNum);

/// The admissions of a list that carry a colour of their own.
struct RowFlags
{
    /// No-balance-billing patients, as the server's own test
    /// (Station.dbo.fn_NBBPatientFilter) answers for each.
    QSet<QString> noBalanceBilling;
    /// Admissions with a patient problem whose charges may be claimed
    /// separately (asked only when wanted).
    QSet<QString> separateClaim;
};

/// Both flags of every patient admitted to `stationID` (the rows of its
/// patient list, whatever the list's search) in one statement.
/// Raises db::DbError when the server cannot be asked.
RowFlags ReadRowFlags(const QString &stationID, bool withSeparateClaim);

} // namespace patientList
