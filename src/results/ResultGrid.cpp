#include "results/ResultGrid.h"

#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"

namespace results {

void layOutGrid(ui::FlexGrid *grid, const QString &format, const QList<int> &widths, int fixedWidth)
{
    grid->Clear();
    grid->setCols(int(widths.size()) + 1);
    grid->setRows(2);
    grid->setFormatString(format);
    if (fixedWidth >= 0)
        grid->setColWidth(0, fixedWidth);
    const int base = grid->ColWidth(0);
    for (int col = 1; col <= widths.size(); ++col) {
        const int width = widths[col - 1];
        grid->setColWidth(col, width < 0 ? 0 : base + width);
    }
}

int fillGrid(ui::FlexGrid *grid, const db::Recordset &records, const QStringList &fields)
{
    if (records.recordCount() == 0)
        return 0;
    QList<int> indexes;
    for (const QString &field : fields) {
        if (field.isEmpty()) {
            indexes << -1;
            continue;
        }
        const int index = records.fieldIndex(field);
        if (index < 0)
            throw db::DbError(QStringLiteral("Item cannot be found in the collection: %1").arg(field));
        indexes << index;
    }
    const int count = records.recordCount();
    for (int record = 0; record < count; ++record) {
        if (record > 0)
            grid->setRows(grid->Rows() + 1);
        const int row = record == 0 ? 1 : grid->Rows() - 1;
        for (int i = 0; i < indexes.size(); ++i) {
            if (indexes[i] >= 0)
                grid->setTextMatrix(row, i + 1, ui::displayText(records.value(record, indexes[i])));
        }
    }
    return count;
}

bool isEmptyList(const ui::FlexGrid *grid)
{
    return grid->Rows() == 2 && grid->TextMatrix(1, 1).isEmpty();
}

} // namespace results
