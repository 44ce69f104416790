/*
 * Prepares and fills the grids that list results, and supplies the indexed buttons and mouse
 * watching that go with them. The layout leaves a header and one blank row, and the fill relies on
 * that state: its first record goes into the blank row and the others are appended. A second fill
 * therefore needs a fresh layout, or rows of the earlier one stay.
 */
#include "results/ResultGrid.h"

#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modAutoLock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPushButton>

namespace {

class ActivityOnMouseMove : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            modStart::TouchAutoLock();
        // Passing the event on leaves the widget's own handling of the move intact.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace results {

void layOutGrid(ui::FlexGrid *grid, const QString &format, const QList<int> &widths, int fixedWidth, int cols)
{
    grid->Clear();
    grid->setCols(cols < 0 ? int(widths.size()) + 1 : cols);
    grid->setRows(2);
    grid->setFormatString(format);
    if (fixedWidth >= 0)
        grid->setColWidth(0, fixedWidth);
    // Read after fixedWidth is applied, so the amounts add to the new column 0: with a base of
    // 300, an entry of 1000 gives 1300 and 0 gives 300.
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
    // Names are resolved before a row is touched, so an unknown field throws while the grid is
    // still as laid out.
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
        // Row 0 is the header: three records go to rows 1, 2 and 3.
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

QPushButton *arrayButton(QWidget *parent, QMap<int, QPushButton *> &array, int index, const char *name,
                         const char *caption)
{
    auto *made = ui::make<QPushButton>(parent, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index),
                                       QString::fromLatin1(caption));
    array[index] = made;
    return made;
}

void touchAutoLockOnMouseMove(QWidget *widget)
{
    // Parented to the widget, the watcher is destroyed with it.
    auto *watcher = new ActivityOnMouseMove(widget);
    widget->setMouseTracking(true);
    widget->installEventFilter(watcher);
    // Over a list or a text box the mouse moves over its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        area->viewport()->setMouseTracking(true);
        area->viewport()->installEventFilter(watcher);
    }
}

} // namespace results
