#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace ui {

/// Runs `body`, work the nurse did not ask for (a poll of the station's
/// notices, a refresh timer, the error log's row), inside
/// db::BackgroundWork on the program's connection: each of its calls gives
/// up within a second or two, and no wait of it is shown. When the
/// database does not answer it (busy, gone, too slow), nothing is said to
/// the nurse: the program log gets one line naming `what`, the screen keeps
/// what it shows, and the answer is false (also when a handler inside
/// `body` caught the fault and reported it through quietInBackground); the
/// work's own timer tries again at its next turn. Any other error goes to
/// the caller, as before.
bool inBackground(const QString &what, const std::function<void()> &body);

/// For a handler inside background work that reports what it catches:
/// true (after the log line) when `error` is the database not answering
/// that work, which the nurse is not told of.
bool quietInBackground(const std::exception &error, const QString &what);

} // namespace ui
