#pragma once

// The way every result list of the results tab is laid out and filled:
// captions from a format string, each column as wide as the fixed column
// plus its own amount, and each record one row with its fields as text.

#include "platform/db/Recordset.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace ui {
class FlexGrid;
}

namespace results {

/// Clears `grid` and lays it out with a header and one empty row: the
/// captions of `format`, column 0 at `fixedWidth` (twips; -1 keeps it),
/// then column i at column 0's width plus widths[i - 1]; a width of -1
/// hides the column (width 0). The grid has `cols` columns (-1: one more
/// than the widths given); those beyond the widths keep their own width.
void layOutGrid(ui::FlexGrid *grid, const QString &format, const QList<int> &widths, int fixedWidth = -1,
                int cols = -1);

/// Writes each record as a row, in order: the first into row 1, each
/// further one into a row appended below, so that no record is written
/// over another whatever its fields hold. fields[i] is the field of column
/// i + 1; an empty name leaves that column unwritten. A null value gives
/// an empty cell. Answers the number of records written.
int fillGrid(ui::FlexGrid *grid, const db::Recordset &records, const QStringList &fields);

/// True when the grid shows no result: its one data row has an empty
/// column 1.
bool isEmptyList(const ui::FlexGrid *grid);

/// The tint of a laboratory section's rows (its name trimmed, compared
/// exactly); invalid for a section without one. Without `newerNames` only
/// the sections' older names are tinted.
QColor labSectionTint(const QString &section, bool newerNames = true);

/// Makes the button `name(index)` of a control array on `parent` and files
/// it in `array` under its index.
QPushButton *arrayButton(QWidget *parent, QMap<int, QPushButton *> &array, int index, const char *name,
                         const char *caption);

/// Counts mouse movement over `widget` as the nurse's activity, so that the
/// station does not lock while she reads a result.
void touchAutoLockOnMouseMove(QWidget *widget);

} // namespace results
