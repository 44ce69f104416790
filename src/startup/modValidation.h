#pragma once

// Re-validation of the nurse who acts: the check of a user code and access
// code for the station in use, and the rules of a cancellation's reason.
// The dialogs frmTransaction_UserValidation and frmSupervisorAccessCode
// call them.

#include <QString>

namespace db {
class Batch;
class Recordset;
}

namespace modStart {

/// Whether `userCode` with `accessCode` (both as typed) may act for the
/// station in StationID: the access code is enciphered as the employee
/// table keeps it and checked by STATION..sp_Check_User_Department_Access.
/// On success `userName` receives "Last, First Middle" as the database
/// returns it. Raises db::DbError when the check cannot be made.
bool ValidateUserForStation(const QString &userCode, const QString &accessCode, QString &userName);
/// ValidateUserForStation's check in a batch of reads (one result), and its
/// answer from the check's result.
void AskUserForStation(db::Batch &batch, const QString &userCode, const QString &accessCode);
bool UserForStationFrom(const db::Recordset &rows, QString &userName);

/// The letters of `text` in any script, in order; digits, blanks,
/// punctuation, marks and symbols (emoji) are dropped.
QString LettersOnly(const QString &text);

/// A cancellation's reason is long enough when it holds at least six
/// unaccented letters.
bool IsReasonLongEnough(const QString &reason);

/// The reason as it is recorded: every carriage return and line feed
/// becomes a blank (a line break counts as both, as the stations' reasons
/// have always been stored), then trimmed.
QString ReasonAsRecorded(const QString &typed);

} // namespace modStart
