#pragma once

// The first columns of a table kept in view while the others scroll
// sideways: a table of days reads each value beside its row caption.

#include <QObject>

class QTableView;

namespace ui {

/// Lays a second view over the left edge of a table view: the same model
/// and selection, showing only the first `count` columns, with the table's
/// widths, row heights and vertical scrolling. It shows only while the
/// table can scroll sideways and those columns have width, so a table that
/// fits its room is drawn by the table alone. Input on the overlay is the
/// owner's to route (it watches the overlay's viewport and header); the
/// overlay never takes the focus.
class FrozenColumns : public QObject
{
    Q_OBJECT

public:
    explicit FrozenColumns(QTableView *table);

    /// How many columns from the left stay in view; 0 freezes none.
    int count() const { return m_count; }
    void setCount(int columns);

    /// True while the overlay covers the table's first columns.
    bool isShown() const;
    /// The width in pixels the overlay covers at the left of the table's
    /// viewport; 0 when it is not shown.
    int coveredWidth() const;
    /// The frozen column under `x` of the table's viewport, or -1 when the
    /// overlay is not shown or `x` lies beyond it.
    int columnAt(int x) const;
    /// Scrolls the table sideways, as little as needed, so that a scrolling
    /// column does not stand under the overlay.
    void uncover(int col);

    /// The overlay itself (its viewport and header take the mouse there).
    QTableView *overlay() const { return m_overlay; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncColumns();
    void syncColumn(int col);
    void syncRows(int first, int last);
    void relayout();

    QTableView *m_table;
    QTableView *m_overlay;
    int m_count = 0;
};

} // namespace ui
