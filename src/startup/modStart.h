#pragma once

// The start-up module: the login-state globals every screen reads, the
// companion components, the hospital settings, the named settings, the
// globals through which dialogs hand their answers back, and the common
// error handler and logs.
//
// This header gathers the groups; include the group header a file needs
// (modStartUser.h, modStartSettings.h, ...) so that a change to one group
// rebuilds only the files that read it.
//
// Every global starts empty, false or zero and keeps the last value written;
// resetGlobalsForTests() puts them all back.

#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modAutoLock.h"
#include "startup/modRights.h"
#include "startup/modValidation.h"

namespace modStart {

/// Puts every global of the groups above back to its start value, drops the
/// named settings object and releases the companion components (tests
/// only; CurrentUser is forgotten, not deleted: SetCurrentUser(nullptr)
/// releases it).
void resetGlobalsForTests();

} // namespace modStart
