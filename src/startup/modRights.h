#pragma once

// Numbered nurse rights, the administrator's access code, and the search of
// nurse users that the rights editor and the user picker share.

#include <QString>

namespace db {
class Recordset;
class Sql;
}
namespace ui {
class FlexGrid;
}

namespace modStart {

/// Whether the employee holds the right `right` (a code such as "4" or
/// "29"). A blank employee means the logged-in nurse. The rights are read
/// anew at every call, so a change made in the rights editor counts at the
/// next test. Raises db::DbError when the rights cannot be read: a failure
/// never counts as a granted right.
bool HasNurseRight(const QString &right, const QString &employeeId);
/// HasNurseRight's read of the employee's rights, for a batch of reads, and
/// the right from its answer.
db::Sql NurseRightsQuestion(const QString &employeeId);
bool HasNurseRightFrom(const db::Recordset &rows, const QString &right);

/// Whether `rightsText` (as STATION..tbNurseUserRights keeps it, "|1|4|29")
/// grants `right`: the pieces after each "|" are compared, trimmed, with the
/// trimmed code, exactly and with regard to case; what stands before the
/// first "|" is never a code.
bool RightsTextGrants(const QString &rightsText, const QString &right);

/// The right a supervisor needs to approve an exception.
inline const QString SupervisoryRight = QStringLiteral("29");

/// Whether `typed` (trimmed, in capitals) is the administrator access code
/// that guards the rights editor and the station control panel. The code is
/// the setting "AdministratorAccessCode", enciphered as the employees'
/// access codes are; the code every installation starts with comes with the
/// program's shipped defaults (settings/defaults.ini). A blank setting lets
/// no code in.
bool IsAdministratorAccessCode(const QString &typed);

/// Fills `grid` with the nurse users of the station `stationId` found by
/// `searchText` (as typed: employee code or name), under the captions
/// " | Employee Code | Employee Name | Position ". Answers the number of
/// users found (the grid keeps its header and one empty row when none).
/// Raises db::DbError when the search fails.
int SearchNurseUsers(ui::FlexGrid &grid, const QString &stationId, const QString &searchText);
/// Clears `grid` and gives it the captions and widths of the user search.
void FormatNurseUserGrid(ui::FlexGrid &grid);

} // namespace modStart
