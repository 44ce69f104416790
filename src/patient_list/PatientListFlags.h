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

/// The no-balance-billing patients among `idNums`, as the server's own test
/// (Station.dbo.fn_NBBPatientFilter) answers for each. Raises db::DbError when
/// the server cannot be asked.
QSet<QString> NoBalanceBillingPatients(const QStringList &idNums);

/// The admissions among `idNums` with a patient problem whose charges may be
/// claimed separately. Raises db::DbError when the server cannot be asked.
QSet<QString> SeparateClaimPatients(const QStringList &idNums);

} // namespace patientList
