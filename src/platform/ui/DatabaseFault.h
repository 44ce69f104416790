#pragma once

#include <exception>

namespace ui {

/// Whether an error is the database not answering (a dropped connection, a
/// deadlock, a lock or a wait past the timeout) rather than a statement's
/// or a program's own error. Its words speak of the save under way: after
/// a COMMIT they would tell a kept save as lost.
bool isDatabaseFault(const std::exception &error);

/// Whether a save's error says its COMMIT may or may not have been kept.
bool isSaveInDoubt(const std::exception &error);

} // namespace ui
