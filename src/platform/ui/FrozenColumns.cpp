/*
 * Keeps a second table view laid over the left edge of a table, drawing the same model and
 * selection. Column widths, row heights and the vertical position are copied from the table as its
 * headers, scroll bars and model signal changes. relayout() decides from the table's present
 * geometry whether the overlay shows and where it lies, and most events end there. Row heights are
 * followed only while the overlay is shown, so they are copied whole when it appears; columns are
 * kept in step even while it is hidden.
 */
#include "platform/ui/FrozenColumns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace ui {

// The table must have its model before this is built: the model and selection model are read once,
// here. The table owns both this object and the overlay.
FrozenColumns::FrozenColumns(QTableView *table) : QObject(table), m_table(table), m_overlay(new QTableView(table))
{
    QTableView *overlay = m_overlay;
    overlay->setObjectName(QStringLiteral("frozenColumns"));
    overlay->setModel(table->model());
    overlay->setSelectionModel(table->selectionModel());
    overlay->setFocusPolicy(Qt::NoFocus);
    overlay->setFrameShape(QFrame::NoFrame);
    overlay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    overlay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    overlay->setSelectionMode(table->selectionMode());
    overlay->setSelectionBehavior(table->selectionBehavior());
    overlay->setAutoScroll(false);
    overlay->setTabKeyNavigation(false);
    overlay->setWordWrap(table->wordWrap());
    overlay->setCornerButtonEnabled(false);
    overlay->setShowGrid(table->showGrid());
    overlay->setGridStyle(table->gridStyle());
    overlay->setVerticalScrollMode(table->verticalScrollMode());
    overlay->verticalHeader()->hide();
    overlay->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = overlay->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    overlay->viewport()->setMouseTracking(true);
    header->viewport()->setMouseTracking(true);
    // Hidden explicitly, so that showing the table does not bring it up as well; relayout()
    // decides when it appears.
    overlay->hide();

    // The two views scroll up and down as one, whichever the wheel turned.
    QScrollBar *tableRows = table->verticalScrollBar();
    QScrollBar *overlayRows = overlay->verticalScrollBar();
    // Each bar sets the other. This ends by itself, as a bar signals valueChanged only when its
    // value really changes.
    connect(tableRows, &QScrollBar::valueChanged, overlayRows, &QScrollBar::setValue);
    connect(overlayRows, &QScrollBar::valueChanged, tableRows, &QScrollBar::setValue);
    // setValue() is clamped to the range the bar has at that moment, so the table's position is
    // applied again once the overlay's range changes.
    connect(overlayRows, &QScrollBar::rangeChanged, this, [tableRows, overlayRows] { overlayRows->setValue(tableRows->value()); });

    connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &FrozenColumns::relayout);
    // Hiding or showing a column arrives here too, as a resize to or from no width. Columns from
    // m_count on are hidden in the overlay and have nothing to copy.
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
        if (col < m_count) {
            syncColumn(col);
            relayout();
        }
    });
    connect(table->verticalHeader(), &QHeaderView::sectionResized, this, [this](int row) {
        if (isShown())
            syncRows(row, row);
    });
    // Connected after both views got the model: Qt calls slots in the order of connection, so the
    // headers already have their new sections when these run.
    if (QAbstractItemModel *model = table->model()) {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            if (isShown())
                syncRows(first, last);
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            syncColumns();
            if (isShown())
                syncRows(0, m_table->model()->rowCount() - 1);
        });
        // An insertion shifts the columns: with two frozen and one inserted at 0, the former
        // column 1 becomes column 2 and must now be hidden in the overlay.
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] {
            syncColumns();
            relayout();
        });
        connect(model, &QAbstractItemModel::columnsRemoved, this, &FrozenColumns::relayout);
    }
    table->viewport()->installEventFilter(this);
    table->horizontalHeader()->installEventFilter(this);
    // m_count is still 0, so this hides every column of the overlay until setCount() is called.
    syncColumns();
}

void FrozenColumns::setCount(int columns)
{
    columns = qMax(0, columns);
    if (columns == m_count)
        return;
    m_count = columns;
    syncColumns();
    relayout();
}

bool FrozenColumns::isShown() const
{
    // isHidden() rather than isVisible(): the answer stays true while only the table or its window
    // is hidden.
    return !m_overlay->isHidden();
}

int FrozenColumns::coveredWidth() const
{
    return isShown() ? m_overlay->width() : 0;
}

// The overlay starts at the viewport's left edge, so `x` needs no conversion. With 120 pixels
// covered, 119 is the last `x` accepted.
int FrozenColumns::columnAt(int x) const
{
    if (x < 0 || x >= coveredWidth())
        return -1;
    return m_overlay->columnAt(x);
}

void FrozenColumns::uncover(int col)
{
    if (col < m_count || !isShown())
        return;
    // With 120 pixels covered and the column starting at 80, the bar goes back by 40 and the
    // column starts at 120. A column already clear of the overlay is left alone.
    const int covered = coveredWidth();
    const int left = m_table->columnViewportPosition(col);
    if (left < covered) {
        QScrollBar *columns = m_table->horizontalScrollBar();
        columns->setValue(columns->value() - (covered - left));
    }
}

bool FrozenColumns::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_table->viewport() || watched == m_table->horizontalHeader())
            relayout();
        break;
    case QEvent::PaletteChange:
        // The room below the last row shows the table's own background.
        if (watched == m_table->viewport())
            m_overlay->viewport()->setPalette(m_table->viewport()->palette());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FrozenColumns::syncColumns()
{
    const QAbstractItemModel *model = m_table->model();
    const int cols = model ? model->columnCount() : 0;
    for (int col = 0; col < cols; ++col)
        syncColumn(col);
}

void FrozenColumns::syncColumn(int col)
{
    // A column is hidden by giving it no width first: one that reads as
    // shown with no width is hidden all the same.
    const bool hidden = col >= m_count || m_table->isColumnHidden(col) || m_table->columnWidth(col) <= 0;
    if (m_overlay->isColumnHidden(col) != hidden)
        m_overlay->setColumnHidden(col, hidden);
    // Compared after unhiding, which brings back the width the column had before it was hidden.
    if (!hidden && m_overlay->columnWidth(col) != m_table->columnWidth(col))
        m_overlay->setColumnWidth(col, m_table->columnWidth(col));
}

void FrozenColumns::syncRows(int first, int last)
{
    QHeaderView *tableRows = m_table->verticalHeader();
    QHeaderView *overlayRows = m_overlay->verticalHeader();
    // The default goes before the single rows, since changing it can resize rows already set.
    if (overlayRows->defaultSectionSize() != tableRows->defaultSectionSize())
        overlayRows->setDefaultSectionSize(tableRows->defaultSectionSize());
    if (overlayRows->minimumSectionSize() != tableRows->minimumSectionSize())
        overlayRows->setMinimumSectionSize(tableRows->minimumSectionSize());
    // An empty model gives `last` as -1, and the loop does not run.
    last = qMin(last, overlayRows->count() - 1);
    for (int row = qMax(0, first); row <= last; ++row) {
        // A row is hidden by giving it no height first (as a column is).
        const int height = tableRows->isSectionHidden(row) ? 0 : tableRows->sectionSize(row);
        if ((height <= 0) != overlayRows->isSectionHidden(row))
            overlayRows->setSectionHidden(row, height <= 0);
        if (height > 0 && overlayRows->sectionSize(row) != height)
            overlayRows->resizeSection(row, height);
    }
}

void FrozenColumns::relayout()
{
    const QHeaderView *columns = m_table->horizontalHeader();
    int width = 0;
    // m_count may exceed the columns the table has.
    for (int col = 0; col < m_count && col < columns->count(); ++col) {
        if (!columns->isSectionHidden(col))
            width += columns->sectionSize(col);
    }
    QWidget *viewport = m_table->viewport();
    // Frozen columns as wide as the room would leave none to scroll in.
    const bool show = width > 0 && width < viewport->width() && m_table->horizontalScrollBar()->maximum() > 0;
    if (!show) {
        m_overlay->hide();
        return;
    }
    // Row changes were ignored while the overlay was hidden, so all rows are copied before it
    // shows.
    const bool appearing = m_overlay->isHidden();
    if (appearing)
        syncRows(0, m_table->verticalHeader()->count() - 1);
    const bool headerShown = !columns->isHidden();
    const int headerHeight = headerShown ? columns->height() : 0;
    m_overlay->horizontalHeader()->setVisible(headerShown);
    if (headerShown)
        m_overlay->horizontalHeader()->setFixedHeight(headerHeight);
    // Starts one header height above the viewport so that headers and rows line up: a viewport at
    // y 24, 300 high, under a header of 24 gives an overlay at y 0, 324 high.
    m_overlay->setGeometry(viewport->x(), viewport->y() - headerHeight, width, viewport->height() + headerHeight);
    if (appearing) {
        m_overlay->show();
        m_overlay->raise();
    }
    // Last, because the new height can change the overlay's scroll range.
    m_overlay->verticalScrollBar()->setValue(m_table->verticalScrollBar()->value());
}

} // namespace ui
