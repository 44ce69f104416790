#pragma once

// The program log for the hospital's IT staff: every message of Qt and of
// the program (qWarning, qCWarning(...), ...) goes to a file in the user's
// application data folder as well as to stderr. What lands there: settings
// rows that were skipped, log rows of the station database that could not
// be written, failures of the print watch, errors that escaped a handler,
// and Qt's own warnings.
//
// The file is bounded: past maxBytes it becomes station.log.1 (the older
// ones move to .2 and .3, the oldest goes), so the folder never holds more
// than four files. A line never carries a password: password parts of
// connection strings (PWD=..., Password=...) are masked in every line, and
// in the program's own lines (categories "station.*"), which pass on the
// text of database errors, anything in quotes is masked too, because a
// server's error text may repeat a value the statement was given.

#include <QString>

namespace sys {

/// station.log in the user's application data folder (for the program
/// named "Corvella": ~/.local/share/Corvella/station.log).
QString defaultLogFile();

/// Starts writing the log to `file` (defaultLogFile() when empty); the
/// folder is created if needed. Called again, the log moves to the new file.
void startLog(const QString &file = {}, qint64 maxBytes = 1024 * 1024);

/// Stops writing the file; messages go to stderr only, as before startLog.
void stopLog();

/// The file being written, or "" when the log is stopped.
QString logFile();

/// A line as the log keeps it (see the header's comment): `ownLine` for a
/// message of the program's own categories.
QString maskedForLog(const QString &text, bool ownLine);

} // namespace sys
