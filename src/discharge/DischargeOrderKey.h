#pragma once

// The discharge order as the workspace's key and side menu send it: the
// checks a patient must pass before the order form opens, in the order the
// nurse is told about them, then the order form the hospital uses.

#include "startup/PatientInWork.h"

namespace dischargeOrder {

/// Runs the checks (the right to send it, the chart, the billing cut-off on
/// the server's clock, pending requests, unpaid assessments, remote-control
/// charges, pending results and returns); the first that fails tells the
/// nurse and nothing opens. Otherwise shows the case-rate or the plain
/// order form for the patient and reads the admission again. Answers
/// whether the order form was shown.
bool SendDischargeOrder(const PatientInWork &patient);

} // namespace dischargeOrder
