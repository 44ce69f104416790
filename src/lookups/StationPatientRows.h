#pragma once

// The rows of the station's current patients as STATION..sp_Nurse_PatientList_New
// gives them, read and coloured alike wherever they are listed: the station's
// patient list and the pickers of a current patient.

#include "platform/db/Recordset.h"

#include <QString>

namespace ui {
class FlexGrid;
}

namespace stationPatients {

/// The grid columns the procedure's fields fill (column 0 is the grid's own).
enum Column : int {
    colIDNum = 1,
    colBillingDate = 7,
    colHospNum = 11,
    colCashBasis = 13,
    colCashBasisNote = 14,
};

/// The header of such a list.
QString listFormat();

/// The current patients of `stationID` by one criterion at most: the last
/// name when its box holds any text, else the hospital number, else the
/// admission number (possibly empty, which lists them all). Values go to the
/// procedure bound. The station comes as a value: the list is read off the
/// window's thread while the station menu may change the station in use.
/// Raises db::DbError.
db::Recordset readStationPatients(const QString &stationID, const QString &lastName, const QString &hospNum,
                                  const QString &idNum);

/// What a row's account makes of its colour.
enum class Account { Plain, Billed, CashBasis };

/// A billed row (a billing date) is no longer on cash basis for the ward:
/// its flag is set to "0". Otherwise a flag of 1 is a cash-basis patient.
/// A flag that is no number raises std::invalid_argument.
Account accountOf(ui::FlexGrid &grid, int row);

/// The text colours of a billed and of a cash-basis patient (0xBBGGRR).
inline constexpr qint64 kBilledColor = 0xFF0000;
inline constexpr qint64 kCashBasisColor = 0x0000FF;

/// The cash-basis flag of a row as a number; blank is 0.
double cashBasisFlag(const QString &text);

/// Shrinks to one twip the columns whose position in the setting text
/// (NurseHideColumnsPatientListGrid) holds "1".
void hideColumns(ui::FlexGrid &grid, const QString &setting);

/// "n  out of  m" for the current row of a list with a header row.
QString recordCounter(int row, int rows);

} // namespace stationPatients
