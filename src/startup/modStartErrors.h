#pragma once

// The common error handler and the two logs of the station's database: the
// error log and the station log.

#include "platform/db/Sql.h"

#include <QString>

#include <exception>

namespace modStart {

/// The common error handler: shows the description, a blank line and
/// "Please notify your IT department." (information icon, title
/// "Notification"; words that already say to call IT say it once) and, when the named setting SaveErrLog is on, writes the
/// error log under `userId` (the logged-in nurse when blank). A failure of
/// that log row is written to the program log only, never shown.
void ShowError(const QString &description, const QString &source = {}, const QString &userId = {});
void ShowError(const std::exception &error, const QString &source = {}, const QString &userId = {});
/// What ShowError shows of an error: a database error's description, any
/// other error's text.
QString ErrorDescription(const std::exception &error);

/// Makes ShowError the reporter of the program's error boundary: an error
/// that escapes an event handler, a slot or a timer is shown and logged as
/// a handler's own trapped error would be, with the handler as its source,
/// and the program goes on.
void InstallErrorReporter();

/// Writes one row of STATION..tbNurseErrLog on the shared connection, with
/// the server's host name and clock. Raises db::DbError when it cannot.
void InsertErrorLog(const QString &moduleName, const QString &userId, const QString &message, const QString &source);

/// The station log (STATION..tbStationLogs: what was done to a patient, by
/// whom, at which station), written with the server's host name and clock.
///
/// A line that never stops the work: a failure leaves the action without its
/// log row, shows nothing and is written to the program log. Never called
/// inside a transaction, where a swallowed error would leave the save in doubt.
void WriteStationLog(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId);
/// The same line where it stands or falls with its save: raises db::DbError
/// when it cannot be written, so the save's transaction takes its change back.
void WriteStationLogWithSave(const QString &idNum, const QString &remarks, const QString &userId,
                             const QString &stationId);
/// The same line as a statement, for a save that sends it in one batch with
/// what it records.
db::Sql StationLogRow(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId);

} // namespace modStart
