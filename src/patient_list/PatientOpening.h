#pragma once

// The opening of a patient from the station's patient list. A double-click
// (or Enter) on a patient row hands the row's admission and hospital numbers
// to `openPatient`, which settles the patient's room transfer, prepares the
// workspace for the patient, shows it, and closes the patient list afterwards
// when the nurse left the station from inside the workspace.
//
// The workspace's opening module installs it when the program starts; until
// it is installed, a double-click opens nothing.

#include <QString>

#include <functional>

class frmPatientList;

namespace patientList {

/// Opens the patient of a row of `window`'s patient grid: `idNum` from the
/// row's column 1 (the admission number), `hospNum` from its column 11.
inline std::function<void(frmPatientList &window, const QString &idNum, const QString &hospNum)> openPatient;

} // namespace patientList
