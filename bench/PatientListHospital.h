#pragma once

// A stand-in hospital the size of a busy one, for timing the station's
// patient list: 2,000 admissions, 200 of them admitted to the ward "BW"
// (the rest discharged or on other wards), with the billing, discharge,
// request and problem rows that colour the list.

#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace bench {

/// The ward whose list is read.
inline const QString benchWard = QStringLiteral("BW");

/// Opens an in-memory stand-in and fills it. `multiDiagnosis` switches on
/// the marking of multi-diagnosis patients (one more fact per reload).
std::unique_ptr<db::Connection> buildPatientListHospital(bool multiDiagnosis);

} // namespace bench
