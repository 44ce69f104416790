#pragma once

// The reads of the patient load: what the workspace shows of an admission
// the patient-search component has just validated. Each read also keeps the
// start-up's record of the patient in work (room class, doctor code, diet
// code, membership, ...) that the forms of the other areas consult, so that
// the workspace only decides what to show and in which order.

#include "platform/db/Recordset.h"
#include "startup/PatientInWork.h"

#include <QString>

class clsAdmission;
class clsPatientMaster;

namespace patientLoad {

/// The patient value of an admission (lookups::patientValue), keeping the
/// start-up's record of the patient in work: the full name, the room's rate
/// and classes, the attending doctor's code and the account's name.
/// `opened` gives what the patient list handed over (admission number,
/// station).
PatientInWork FromAdmission(const PatientInWork &opened, const clsAdmission &admission);

/// The patient master's address and blood type, when the master holds the
/// patient.
void ReadPatientMaster(PatientInWork &patient, clsPatientMaster &master);

/// The admission's ward row, read once: the diet order, the no-balance-
/// billing mark, the banner's columns and, where asked, the latest patient
/// problem.
struct WardRow
{
    QString diet;
    /// Null when the admission has no ward row (the mark is then asked
    /// for on its own).
    QString nbbFlag;
    QString latestProblem;
    /// The row itself, from which the banner is made at its own place in
    /// the load (modStart::PatientBannerFrom).
    db::Recordset row;
};
WardRow ReadWardRow(const QString &idNum, bool withLatestProblem);

/// The insurer line of the header: an in-patient's membership as the
/// server records it ("NON-PHIC" when none), an out-patient's as the patient
/// master's flag ("WITH-PHIC" or "NON-PHIC"). Leading blank included.
QString ReadInsurerLine(const PatientInWork &patient);

} // namespace patientLoad
