#pragma once

// The one door to the discharge-instruction sheets: the patient list's
// button and the two discharge orders' buttons open the version the
// hospital's settings choose through it.

#include "startup/PatientInWork.h"

#include <optional>

namespace discharge {

/// Which sheet the hospital uses, in the order the callers ask: the
/// hospital PELNO its own (only where the caller offers it), else the New
/// sheet (NewDischargeMedication), else version 3 (NewDischargeMedicationV3),
/// else the plain sheet.
enum class SheetKind { Plain, New, V3, PEL };
SheetKind ChosenSheet(bool withPelnoSheet);

/// Shows the chosen sheet modally. With `patient` (a discharge order's) the
/// sheet works on that admission alone; without it (the patient list) it
/// starts from the station's list. Returns when the sheet has closed.
void ShowDischargeSheet(const std::optional<PatientInWork> &patient, bool withPelnoSheet);

} // namespace discharge
