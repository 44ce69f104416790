#pragma once

// The patient's statement of account (the workspace's F11): billing's own
// statement where the hospital uses its components, else the ledger by
// department as a report, printable only with the nurse's right to print it.

#include "startup/PatientInWork.h"

#include <functional>

namespace statementOfAccount {

/// Shows the statement for the patient. A billing component that cannot be
/// created is told to the nurse and `componentMissing` runs (the workspace
/// closes then). Answers false only when billing's statement could not be
/// initialised, true otherwise (refusals included: the key was used).
bool ShowStatementOfAccount(const PatientInWork &patient, const std::function<void()> &componentMissing);

} // namespace statementOfAccount
