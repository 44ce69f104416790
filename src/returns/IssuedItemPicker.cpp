#include "returns/IssuedItemPicker.h"

#include "lookups/LookupValues.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

namespace issuedPicker {

void reset(ui::FlexGrid &grid, const QString &headings)
{
    grid.Clear();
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
        const double value =
            lookups::leadingNumber(details.TextMatrix(row, column(valueField)).remove(QLatin1Char(',')));
        // Case counts: only the issue itself reads "Issued".
        if (details.TextMatrix(row, column(5)).trimmed() == QStringLiteral("Issued"))
            issued += value;
        else
            other += value;
    }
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

} // namespace issuedPicker
