#pragma once

// The rules of the New sheet's two entry grids over a row's cells, with no
// window: when a row is complete (and a blank one may follow it), where
// Enter moves the editor, and which rows Up and Down may reach. A cell
// counts as filled when its text is not empty, blanks included.

#include "discharge/DischargeSheetNewStore.h"

#include <QStringList>

namespace dischargeSheetNew {

/// The medicine grid's last column: the remarks (QEL), the side effects
/// (wide layout) or the remarks (default).
int lastDrugColumn(DrugLayout layout);
/// The appointment grid's last column, the remarks.
inline constexpr int kLastAppointmentColumn = 5;

/// A medicine row is complete with its drug and frequency (QEL); else with
/// columns 1 to 4, one of 5 to 7, and one of 8 to 11 (default) or, in the
/// wide layout, one of 8 to 10 or both the reason and the side effects.
bool drugRowComplete(DrugLayout layout, const QStringList &cells);
/// An appointment row is complete with doctor, specialization, clinic,
/// date and remarks.
bool appointmentRowComplete(const QStringList &cells);

/// The column Enter moves the medicine editor to from `col` (the grid's
/// current column once the cell was stored): the next one, or for the
/// hospital QEL drug, frequency, remarks; `col` itself where it stays.
int nextDrugColumn(DrugLayout layout, int col);

/// Whether Up or Down may take the editor from column `col` into a row with
/// these cells: not past a row without a drug, nor beyond the frequency of
/// a row without one.
bool mayEnterRow(const QStringList &cells, int col);

} // namespace dischargeSheetNew
