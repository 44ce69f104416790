/*
 * Lays out the two picker grids and nets the detail one. Each grid's reset function picks the
 * headings by wording, rebuilds the grid through reset, and only then sets widths and marks the
 * current cell. netOfDetails reads cells by position, so its field numbers depend on the order of
 * the detail headings.
 */
#include "returns/IssuedItemPicker.h"

#include "lookups/LookupValues.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

namespace issuedPicker {

void reset(ui::FlexGrid &grid, const QString &headings)
{
    grid.Clear();
    // Two bars separate three fields, so the item headings give 4 columns: the marker and three
    // fields.
    const int cols = int(headings.count(QLatin1Char('|'))) + 2;
    grid.setCols(cols);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("|") + headings);
    grid.setColWidth(0, 0);
}

void HighlightCurrentCell(ui::FlexGrid &grid, bool on)
{
    if (grid.Rows() < 1)
        return;
    grid.setCellBackColor(qint64(on ? ui::vbInfoBackground : ui::vbWindowBackground));
    grid.setCellForeColor(qint64(ui::vbWindowText));
}

double netOfDetails(const ui::FlexGrid &details, int valueField)
{
    double issued = 0;
    double other = 0;
    for (int row = 1; row < details.Rows(); ++row) {
        // A value that is no number adds nothing to the net.
        const double value = lookups::storedNumber(details.TextMatrix(row, column(valueField))).value_or(0);
        // Case counts: only the issue itself reads "Issued".
        if (details.TextMatrix(row, column(5)).trimmed() == QStringLiteral("Issued"))
            issued += value;
        else
            other += value;
    }
    // An issue of 10 with another row of 3 nets 7; a negative value in another row would raise the
    // net.
    return issued - other;
}

QString itemHeadings(bool medicines)
{
    return medicines ? QStringLiteral("<Drug Name |<Drug Code |<Quantity") : QStringLiteral("<Supply Name |<Item Code |<Quantity");
}

QString detailHeadings(bool medicines)
{
    return medicines ? QStringLiteral("<Trans. Date |<Reference # |< Encoder |<Drug Name |<Drug Code |<Transaction |<Quantity |<Amount")
                     : QStringLiteral("<Trans. Date |<Reference # |< Encoder |<Supply Name |<Item Code |<Transaction |<Quantity |<Amount");
}

void resetItemGrid(ui::FlexGrid &grid, bool medicines)
{
    reset(grid, itemHeadings(medicines));
    // Based on the minimum width, so the grid's current size does not matter.
    const int fifth = ui::pixelsToTwipsX(grid.minimumWidth()) / 5;
    grid.setColWidth(column(1), fifth);
    grid.setColWidth(column(0), 3 * fifth);
    grid.setColWidth(column(2), fifth);
    HighlightCurrentCell(grid, true);
}

void resetDetailGrid(ui::FlexGrid &grid, bool medicines)
{
    reset(grid, detailHeadings(medicines));
    const int fifth = ui::pixelsToTwipsX(grid.minimumWidth()) / 5;
    grid.setColWidth(column(0), fifth);
    // Zero width hides these columns without shifting the field numbers after them.
    for (int hidden : {1, 3, 4})
        grid.setColWidth(column(hidden), 0);
    grid.setColWidth(column(2), 2 * fifth);
    grid.setColWidth(column(5), fifth);
    // The visible columns now fill all five fifths; the amount's width is not set here.
    grid.setColWidth(column(6), fifth);
    HighlightCurrentCell(grid, true);
}

} // namespace issuedPicker
