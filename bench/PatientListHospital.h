#pragma once

// A stand-in hospital the size of a busy one, for timing the station's
// patient list: 2,000 admissions (or as many as asked: the years of history
// of a big hospital), 200 of them admitted to the ward "BW" (the rest
// discharged or on other wards), with the billing, discharge, request and
// problem rows that colour the list.

#include <QString>

#include <memory>

namespace db {
class Connection;
}

namespace bench {

/// The ward whose list is read.
inline const QString benchWard = QStringLiteral("BW");

/// Opens an in-memory stand-in and fills it with `admissions` admissions
/// (at least 2,000: those past the first 2,000 are discharged ones, in the
/// rooms of every ward, the bench ward's too). `multiDiagnosis` switches on
/// the marking of multi-diagnosis patients. Given a `file` (a path that does
/// not exist yet), the stand-in is that file instead, as the program has it:
/// the background thread's own connection can join a file, never a private
/// in-memory database, whose reads then run on the window's thread.
std::unique_ptr<db::Connection> buildPatientListHospital(bool multiDiagnosis, int admissions = 2000,
                                                         const QString &file = {});

} // namespace bench
