#pragma once

// What the two issued-item pickers of the emergency-room returns share: the
// headings and widths of their grids by wording, the current-cell mark, and
// the net of a detail grid.

#include <QString>

namespace ui {
class FlexGrid;
}

namespace issuedPicker {

/// The grid column of a list field: the grids keep column 0 as their
/// marker column, so a list's first field is column 1.
constexpr int column(int field)
{
    return field + 1;
}

/// Empties `grid` and gives it the headings (without the marker column).
void reset(ui::FlexGrid &grid, const QString &headings);
/// Marks the current cell (the tool-tip colour) or clears the mark.
void HighlightCurrentCell(ui::FlexGrid &grid, bool on);
/// The issued quantity (`valueField` 6) or amount (7) of the transactions
/// in a detail grid: "Issued" rows less the others.
double netOfDetails(const ui::FlexGrid &details, int valueField);

QString itemHeadings(bool medicines);
QString detailHeadings(bool medicines);

/// Empties the list of issued items with its headings and widths: the name
/// three fifths of the grid, the code and the quantity a fifth each.
void resetItemGrid(ui::FlexGrid &grid, bool medicines);
/// Empties the transactions of an item with their headings and widths: the
/// reference, the item's name and code hidden (the list shows them).
void resetDetailGrid(ui::FlexGrid &grid, bool medicines);

} // namespace issuedPicker
