/*
 * Shows a table of texts in a QTableView, with grid row 0 as its header, and reports moves, clicks
 * and keys as signals. Cells live in the model; text changes also reach the column fit, whose
 * widths are laid later, before a paint or a position query. The view selects nothing by itself:
 * the current cell and selection are kept here and pushed to it by applySelection. A KeptChoice
 * made before a repaint and destroyed after it restores the chosen row and scroll place by row
 * key, and may hold the rows in the order last seen.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/db/Recordset.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FrozenColumns.h"
#include "platform/ui/RichTextBox.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSharedData>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>
#include <limits>
#include <numeric>
#include <memory>

namespace ui {

namespace {

/// The moment her hand was last seen on a list put away and not yet
/// touched since it was shown again: a list shown afresh holds nothing.
constexpr qint64 kShownAfresh = -2;


/// "M/d/yyyy", and " h:mm:ss AP" after it when `time` is given, as the date
/// and time formats of Qt's C locale write them: a list of many rows shows a
/// date or two in every row, and the general formatter parses its pattern
/// anew for each. Years of other than four digits go to the general one.
QString usDateText(QDate date, const QTime *time)
{
    // An invalid date or time goes to the general formatter too, which answers with an empty text.
    // The digit writer below needs year halves of two digits: for 12345, 12345 / 100 is 123, and
    // its tens "digit" would be a character past '9'.
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999 || (time && !time->isValid()))
        return time ? QDateTime(date, *time).toString(QStringLiteral("M/d/yyyy h:mm:ss AP"))
                    : date.toString(QStringLiteral("M/d/yyyy"));
    // The longest text, such as "12/31/2024 12:59:59 PM", is 22 characters, so 24 are enough. No
    // terminator is written, because the length is handed to QString at the end.
    char16_t text[24];
    int at = 0;
    // Appends a value from 0 to 99. The tens digit is left out below 10 unless `pad` asks for it:
    // 7 gives "7", padded it gives "07".
    const auto number = [&](int value, bool pad) {
        if (value >= 10 || pad)
            text[at++] = char16_t(u'0' + value / 10);
        text[at++] = char16_t(u'0' + value % 10);
    };
    number(date.month(), false);
    text[at++] = u'/';
    number(date.day(), false);
    text[at++] = u'/';
    // The year is written as two padded halves: 2005 gives 20 and 5, written "20" and "05".
    number(date.year() / 100, true);
    number(date.year() % 100, true);
    if (time) {
        // Turns 24 hours into 12: hour 0 is 12 AM, 12 is 12 PM (12 % 12 is 0, written as 12) and
        // 13 is 1 PM.
        const int hour = time->hour() % 12;
        text[at++] = u' ';
        number(hour == 0 ? 12 : hour, false);
        text[at++] = u':';
        number(time->minute(), true);
        text[at++] = u':';
        number(time->second(), true);
        text[at++] = u' ';
        text[at++] = time->hour() < 12 ? u'A' : u'P';
        text[at++] = u'M';
    }
    return QString(reinterpret_cast<const QChar *>(text), at);
}

} // namespace

// Turns a database value into the text a cell stores, choosing the form by the value's type. A
// null or invalid value becomes an empty text, never "0" or "False".
QString displayText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QTime time = dt.time();
        // A time of exactly midnight counts as no time: March 5, 2024 at 0:00:00 reads "3/5/2024",
        // one second later it reads "3/5/2024 12:00:01 AM".
        return usDateText(dt.date(), time == QTime(0, 0) ? nullptr : &time);
    }
    case QMetaType::QDate:
        return usDateText(value.toDate(), nullptr);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("h:mm:ss AP"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide the rounding noise of binary fractions: 0.1 + 0.2 reads
        // "0.3" and not "0.30000000000000004".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

namespace {

/// What few cells have: a colour, a font, an alignment, a picture or a tip
/// of their own.
struct CellFormat : QSharedData
{
    // An invalid colour here and below means the cell has none of its own, and the grid's is used.
    // In the same way an empty font name and a size of 0 leave the grid's font as it is.
    QColor back;
    QColor fore;
    QString fontName;
    double fontSize = 0;
    int bold = -1; // -1 = the grid's font
    // -1 leaves the choice to the column's alignment, and then to the text itself.
    int align = -1;
    QPixmap picture;
    QString toolTip;
    // A value the form attaches to the cell. No role of the model shows it, so setting it needs no
    // repaint.
    QVariant data;

    bool hasFont() const { return !fontName.isEmpty() || fontSize > 0 || bold >= 0; }
};

/// A cell: its text, and its format only when it has one. A list of a
/// thousand rows is a thousand small arrays of texts, read again at every
/// reload; all the rest would be memory taken and given back each time.
struct Cell
{
    QString text;
    /// What a stored rich-text value (an interpretation) reads as, on one
    /// line; the cell's text stays the value as stored, for the forms that
    /// hand it on to a rich-text box.
    std::shared_ptr<const QString> readable;
    // Copies of a cell share one format until one of them changes it. Null for a plain cell, which
    // is the usual case.
    QSharedDataPointer<CellFormat> extra;

    // Stores the text and, for rich text, a plain reading next to it. The two must change
    // together, so texts of cells go through here; writing `text` directly leaves an old reading
    // in place.
    void setText(const QString &value)
    {
        text = value;
        // The test for an opening brace comes first because it is cheap and nearly every text
        // fails it, which saves the fuller isRtf test. Line breaks become blanks since a cell is
        // one line high.
        if (value.startsWith(u'{') && isRtf(value)) {
            QString reading = readablePlainText(value);
            reading.replace(u'\n', u' ').replace(QChar::LineSeparator, u' ');
            readable = std::make_shared<const QString>(std::move(reading));
        } else {
            readable.reset();
        }
    }
    const QString &shown() const { return readable ? *readable : text; }

    /// The cell's format to read (the plain one when it has none).
    const CellFormat &format() const
    {
        // One plain format serves all cells without their own, so reading a format takes no
        // memory.
        static const CellFormat plain;
        return extra ? *extra.constData() : plain;
    }
    /// The cell's own format, to change.
    CellFormat &ownFormat()
    {
        // Makes the format at the first change. Handing out a changeable reference also detaches
        // it from cells that share it (setRowColors shares one along a row), so a change to one
        // cell does not colour its neighbours.
        if (!extra)
            extra = new CellFormat;
        return *extra;
    }
    bool hasPicture() const { return extra && !extra.constData()->picture.isNull(); }
    void clearFormat() { extra.reset(); }
};

// Translates a grid alignment into Qt's. A value not listed, such as -1 or the general alignment,
// falls to the default branch, where the text decides.
Qt::Alignment qtAlignment(int flex, const QString &text)
{
    switch (flex) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        // Numbers go right and other texts left: "12.5" is a number, while "3/5/2024", "1,200" and
        // an empty text are not.
        bool isNumber = false;
        text.trimmed().toDouble(&isNumber);
        return (isNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

// Builds a bit mask, so it serves both for the one button of a press and for all the buttons held
// during a move.
int buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= vbLeftButton;
    if (buttons & Qt::RightButton)
        code |= vbRightButton;
    if (buttons & Qt::MiddleButton)
        code |= vbMiddleButton;
    return code;
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        code |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        code |= vbAltMask;
    return code;
}

} // namespace

/// The cells of a FlexGrid. Grid row 0 is the header (headerData); grid rows
/// 1.. are the model's rows 0..; columns are the grid's columns.
class FlexGridModel : public QAbstractTableModel
{
public:
    // Starts as a header and one row of two columns. The size must agree with m_cols and with the
    // two widths and alignments the grid sets up in its constructor.
    explicit FlexGridModel(FlexGrid *grid) : QAbstractTableModel(grid), m_grid(grid)
    {
        m_cells.resize(2);
        for (auto &row : m_cells)
            row.resize(2);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The live rows without the header, then the rows that left. With 4 grid rows and 2 left
        // rows the view sees 5 rows: model rows 0 to 2 are live, 3 and 4 have left.
        return parent.isValid() ? 0 : int(m_cells.size()) - 1 + int(m_left.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Model row + 1 is the grid row. From gridRows() on it is a row that left: with 4 grid
        // rows, model row 3 gives 4 - 4, the first of them.
        if (index.row() + 1 >= gridRows())
            return leftData(index.row() + 1 - gridRows(), index.column(), role);
        return cellData(index.row() + 1, index.column(), role);
    }

    /// A row that left the list, shown where it stood: its texts greyed,
    /// its tip saying why nothing opens it.
    QVariant leftData(int left, int col, int role) const
    {
        // A left row keeps the cells it had, and setGridCols does not widen it, so the column is
        // tested against the row's own length and not against m_cols.
        if (left < 0 || left >= m_left.size() || col >= m_left[left].cells.size())
            return {};
        switch (role) {
        case Qt::ForegroundRole:
            return QColor(Qt::gray);
        case Qt::BackgroundRole:
            return col < m_grid->FixedCols() ? backFixed : QColor(0xF0, 0xF0, 0xF0);
        case Qt::ToolTipRole:
            return m_grid->leftRowWords(left);
        case Qt::DecorationRole:
        case Qt::FontRole:
            return {};
        case Qt::TextAlignmentRole: {
            const Cell &cell = m_left[left].cells[col];
            int align = cell.format().align;
            if (align < 0)
                align = m_grid->m_colAligns.value(col, -1);
            return QVariant::fromValue(int(qtAlignment(align, cell.text)));
        }
        default:
            break;
        }
        return role == Qt::DisplayRole ? QVariant(m_left[left].cells[col].shown()) : QVariant();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
            return {};
        return cellData(0, section, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without flags the view neither enables nor selects the cell. Fixed columns below are
        // enabled but not selectable, which matches applySelection leaving them out.
        if (!index.isValid() || index.row() + 1 >= gridRows())
            return Qt::NoItemFlags; // a row that left is shut
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (index.column() >= m_grid->FixedCols())
            f |= Qt::ItemIsSelectable;
        return f;
    }

    QVariant cellData(int row, int col, int role) const
    {
        // The row and column are not tested here: callers must pass a live cell. Row 0 is answered
        // too, since the header takes its texts, colours and fonts through this same path.
        const CellFormat &cell = m_cells[row][col].format();
        const bool fixed = row == 0 || col < m_grid->FixedCols();
        switch (role) {
        case Qt::DisplayRole:
            return m_cells[row][col].shown();
        case Qt::BackgroundRole:
            // The cell's own colour wins, then the fixed colour for the header and fixed columns,
            // then the grid's colour. With none of them set the answer is empty and the view's
            // palette shows through.
            if (cell.back.isValid())
                return cell.back;
            return fixed ? backFixed : (back.isValid() ? QVariant(back) : QVariant());
        case Qt::ForegroundRole:
            if (cell.fore.isValid())
                return cell.fore;
            return fore.isValid() ? QVariant(fore) : QVariant();
        case Qt::FontRole: {
            // An empty answer means the cell uses the usual font, and the measuring code relies on
            // that to choose its simpler call. Otherwise the grid's font is taken and only the
            // parts the cell sets are replaced.
            if (!cell.hasFont())
                return {};
            QFont font = m_grid->font();
            if (!cell.fontName.isEmpty())
                font.setFamily(cell.fontName);
            if (cell.fontSize > 0)
                font.setPointSizeF(cell.fontSize);
            if (cell.bold >= 0)
                font.setBold(cell.bold == 1);
            return font;
        }
        case Qt::TextAlignmentRole: {
            int align = cell.align;
            if (align < 0)
                align = m_grid->m_colAligns.value(col, -1);
            // A caption with no alignment goes left whatever it says; otherwise a caption such as
            // "2024" would be taken for a number and set to the right.
            if (align < 0 && row == 0)
                align = flexAlignLeftCenter;
            return QVariant::fromValue(int(qtAlignment(align, m_cells[row][col].text)));
        }
        case Qt::DecorationRole:
            return cell.picture.isNull() ? QVariant() : QVariant(cell.picture);
        case Qt::ToolTipRole:
            if (!cell.toolTip.isEmpty())
                return cell.toolTip;
            // A text its column was held too narrow for is read whole here.
            if (row > 0 && m_grid->cutsText(row, col))
                return m_cells[row][col].shown();
            return {};
        }
        return {};
    }

    // Counts the header but not the rows that left, so it is also the grid row number at which
    // those begin.
    int gridRows() const { return int(m_cells.size()); }
    const QVector<Cell> &gridRow(int row) const { return m_cells[row]; }
    int gridCols() const { return m_cols; }
    Cell &cell(int row, int col) { return m_cells[row][col]; }
    const Cell &cell(int row, int col) const { return m_cells[row][col]; }

    /// While the grid does not redraw, cell writes only widen the range to
    /// announce: a list that colours a thousand rows sends one change when
    /// drawing resumes, not one per cell.
    void holdChanges() { m_held = true; }
    // Ends the hold and announces the collected range once. Writes to cells (3,1) and (7,4) come
    // out as one change of rows 3 to 7, columns 1 to 4.
    void releaseChanges()
    {
        // Must come before the call to rangeChanged, which would otherwise only collect the range
        // again.
        m_held = false;
        if (m_dirtyRow1 < 0)
            return;
        const int r1 = m_dirtyRow1, c1 = m_dirtyCol1;
        // Rows or columns may have been removed during the hold, so the range is cut to what still
        // exists. If nothing of it is left, nothing is announced.
        const int r2 = qMin(m_dirtyRow2, gridRows() - 1), c2 = qMin(m_dirtyCol2, m_cols - 1);
        m_dirtyRow1 = m_dirtyCol1 = m_dirtyRow2 = m_dirtyCol2 = -1;
        if (r1 <= r2 && c1 <= c2)
            rangeChanged(r1, c1, r2, c2);
    }

    void cellChanged(int row, int col)
    {
        if (m_held) {
            widenDirty(row, col, row, col);
            return;
        }
        // The header is no row of the model, so a change in grid row 0 needs the header's own
        // signal.
        if (row == 0)
            emit headerDataChanged(Qt::Horizontal, col, col);
        else {
            const QModelIndex i = index(row - 1, col);
            emit dataChanged(i, i);
        }
    }
    // Announces a block given in grid rows. One that starts at the header is split: (0,0) to (5,2)
    // becomes a header change for columns 0 to 2 and a data change for model rows 0 to 4. A block
    // of row 0 alone sends only the first.
    void rangeChanged(int r1, int c1, int r2, int c2)
    {
        if (m_held) {
            widenDirty(r1, c1, r2, c2);
            return;
        }
        if (r1 == 0) {
            emit headerDataChanged(Qt::Horizontal, c1, c2);
            r1 = 1;
        }
        if (r2 >= r1 && r1 >= 1)
            emit dataChanged(index(r1 - 1, c1), index(r2 - 1, c2));
    }
    void allChanged()
    {
        rangeChanged(0, 0, gridRows() - 1, m_cols - 1);
    }

    // Grows or shrinks the live rows at their end. Rows that left lie after them in the model, so
    // they are pushed along but not touched.
    void setGridRows(int rows)
    {
        const int current = gridRows();
        if (rows > current) {
            // Model rows are one less than grid rows: growing from 3 to 5 adds model rows 2 and 3.
            // Shrinking from 5 to 3 below removes the same two.
            beginInsertRows({}, current - 1, rows - 2);
            m_cells.resize(rows);
            // A fresh row has no cells, and cells are read without a test of the column, so it
            // must be given its full width before the view hears of it.
            for (int r = current; r < rows; ++r)
                m_cells[r].resize(m_cols);
            endInsertRows();
        } else if (rows < current) {
            beginRemoveRows({}, rows - 1, current - 2);
            m_cells.resize(rows);
            endRemoveRows();
        }
    }

    void setGridCols(int cols)
    {
        if (cols > m_cols) {
            beginInsertColumns({}, m_cols, cols - 1);
            // Each row, the header's among them, must have exactly m_cols cells. The view asks for
            // the new columns as soon as the insertion ends.
            for (auto &row : m_cells)
                row.resize(cols);
            m_cols = cols;
            endInsertColumns();
        } else if (cols < m_cols) {
            beginRemoveColumns({}, cols, m_cols - 1);
            for (auto &row : m_cells)
                row.resize(cols);
            m_cols = cols;
            endRemoveColumns();
        }
    }

    // `row` is a grid row of 1 or more; row 0 would give the view an index of -1. The cells given
    // are padded or cut to the grid's width.
    void insertGridRow(int row, const QVector<Cell> &cells)
    {
        beginInsertRows({}, row - 1, row - 1);
        QVector<Cell> filled = cells;
        filled.resize(m_cols);
        m_cells.insert(row, filled);
        endInsertRows();
    }

    void removeGridRow(int row)
    {
        beginRemoveRows({}, row - 1, row - 1);
        m_cells.remove(row);
        endRemoveRows();
    }

    // Rebuilds the grid in one reset instead of many single changes. Resizing keeps the cells that
    // still fit, so `fill` finds the old contents: it can read them, and it must write over each
    // cell that is not to stay.
    void resetCells(int rows, int cols, const std::function<void(QVector<QVector<Cell>> &)> &fill)
    {
        beginResetModel();
        const bool hadLeft = !m_left.isEmpty();
        m_left.clear();
        m_cols = cols;
        m_cells.resize(rows);
        for (auto &row : m_cells)
            row.resize(cols);
        fill(m_cells);
        endResetModel();
        // The rows that left are dropped with the reset, so the grid must also forget that it was
        // holding still. It is told after the reset has ended, when the model can be asked again.
        if (hadLeft)
            m_grid->holdDropped();
    }

    /// A row shown where it stood after it left the list.
    struct LeftRow
    {
        QString key;
        QVector<Cell> cells;
    };
    int leftCount() const { return int(m_left.size()); }
    const LeftRow &leftRow(int left) const { return m_left[left]; }
    // Puts the rows that left after the live ones. Where they appear on the screen is settled
    // afterwards by showInOrder.
    void setLeftRows(QVector<LeftRow> rows)
    {
        clearLeftRows();
        if (rows.isEmpty())
            return;
        // The first free model row: 4 grid rows fill model rows 0 to 2, so the first row that left
        // becomes 3. holdRows counts on this numbering.
        const int first = gridRows() - 1;
        beginInsertRows({}, first, first + int(rows.size()) - 1);
        m_left = std::move(rows);
        endInsertRows();
    }
    void clearLeftRows()
    {
        if (m_left.isEmpty())
            return;
        const int first = gridRows() - 1;
        beginRemoveRows({}, first, first + int(m_left.size()) - 1);
        m_left.clear();
        endRemoveRows();
    }

    QColor back;
    QColor fore;
    QColor backFixed;

private:
    FlexGrid *m_grid;
    // Keeps the smallest block that covers all changes so far. It may take in cells that did not
    // change, which costs a little painting but loses nothing. A first row of -1 means nothing is
    // waiting.
    void widenDirty(int r1, int c1, int r2, int c2)
    {
        if (m_dirtyRow1 < 0) {
            m_dirtyRow1 = r1, m_dirtyCol1 = c1, m_dirtyRow2 = r2, m_dirtyCol2 = c2;
            return;
        }
        m_dirtyRow1 = qMin(m_dirtyRow1, r1);
        m_dirtyCol1 = qMin(m_dirtyCol1, c1);
        m_dirtyRow2 = qMax(m_dirtyRow2, r2);
        m_dirtyCol2 = qMax(m_dirtyCol2, c2);
    }

    // Indexed by grid row and then column, with the header as row 0. There is at least the header
    // row, and its cells are read without asking whether it exists.
    QVector<QVector<Cell>> m_cells;
    QVector<LeftRow> m_left;
    int m_cols = 2;
    bool m_held = false;
    int m_dirtyRow1 = -1, m_dirtyCol1 = -1, m_dirtyRow2 = -1, m_dirtyCol2 = -1;
};

namespace {

/// Paints the selection in the grid's selection colours, keeping the cell's
/// own font and alignment.
class FlexDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

} // namespace

// Builds the view, the model, the fixed columns' overlay and the two timers, and switches off the
// view's own ways of selecting, editing and scrolling, since those are handled by this class.
FlexGrid::FlexGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTableView(this);
    m_model = new FlexGridModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new FlexDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view must not change the selection on its own; applySelection still can, as it goes to
    // the selection model directly.
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setAutoScroll(false);
    m_view->setTabKeyNavigation(false);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Without a minimum of 0 the style's own minimum would keep the view from showing narrow
    // columns and low rows as the form set them.
    m_view->horizontalHeader()->setMinimumSectionSize(0);
    m_view->verticalHeader()->setMinimumSectionSize(0);
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->horizontalHeader()->setDefaultSectionSize(64);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(defaultRowHeightPixels());
    // Scrolling by row makes the vertical bar's value a place among the rows and not a number of
    // pixels. TopRow, setTopPlace and KeptChoice all read and set it as such.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_view);

    m_model->backFixed = colorFromNumber(vbButtonFace);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // The filter sits on several widgets because Qt sends keys and focus to the view, but mouse,
    // paint and resize events to the viewports. Tracking is switched on so that moves arrive with
    // no button down.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    m_view->viewport()->setMouseTracking(true);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->setMouseTracking(true);

    // The fixed columns stay in view over the scrolling ones; the mouse
    // there is the grid's as anywhere else.
    m_frozen = new FrozenColumns(m_view);
    m_frozen->setCount(m_fixedCols);
    m_frozen->overlay()->viewport()->installEventFilter(this);
    m_frozen->overlay()->horizontalHeader()->viewport()->installEventFilter(this);

    // Both bars share this handler, and the last values are kept, so Scroll is sent only when a
    // position really differs.
    auto scrolled = [this] {
        const int h = m_view->horizontalScrollBar()->value();
        const int v = m_view->verticalScrollBar()->value();
        if (h != m_lastScrollH || v != m_lastScrollV) {
            m_lastScrollH = h;
            m_lastScrollV = v;
            emit Scroll();
        }
    };
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);

    // -1 stands for the default width and for no alignment. Both lists must be as long as Cols(),
    // which is 2 at the start.
    m_colWidths = {-1, -1};
    m_colAligns = {-1, -1};

    // The columns are laid again once the texts written in a row of calls
    // are all there: before the grid paints, when a form asks where a cell
    // is, or when control is back in the event loop.
    m_fitTimer = new QTimer(this);
    // With an interval of 0 the timer fires once when the event loop is reached again, however
    // many texts were written before that.
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, [this] { layColumns(); });
    // Called when widths need laying again. Nothing is started when columns are not fitted, and a
    // timer already running is enough for all the changes.
    m_fit = std::make_unique<ColumnFit>(m_view, [this] {
        if (m_fitColumns && !m_fitTimer->isActive())
            m_fitTimer->start();
    });
    m_fit->setColumnCount(2);

    // A list holding still under her hand takes its order once she has
    // been away from it for a moment.
    m_settleTimer = new QTimer(this);
    // Ticks twice a second, but only while rows are held: holdRows starts it, holdDropped stops
    // it.
    m_settleTimer->setInterval(500);
    connect(m_settleTimer, &QTimer::timeout, this, [this] { settleIfAway(); });
}

FlexGrid::~FlexGrid()
{
    // The view goes with the widget's children after this destructor: its
    // scroll bars, emptied on the way, must not call back into a grid that
    // is no longer there.
    m_view->horizontalScrollBar()->disconnect(this);
    m_view->verticalScrollBar()->disconnect(this);
}

int FlexGrid::Rows() const
{
    return m_model->gridRows();
}

void FlexGrid::setRows(int rows)
{
    // The header row cannot be taken away, so 0 or less gives a grid of 1 row.
    rows = qMax(1, rows);
    if (rows == Rows())
        return;
    const int before = Rows();
    m_model->setGridRows(rows);
    // A row taken away may have held the widest text, so each column is measured again. Added rows
    // are empty and cannot widen anything.
    if (rows < before) {
        for (int c = 0; c < Cols(); ++c)
            m_fit->rescanColumn(c);
    }
    for (int r = before; r < rows; ++r) {
        if (m_rowHeights.contains(r) || m_defaultRowHeight >= 0)
            applyRowHeight(r);
    }
    // Heights of rows that are gone are forgotten; otherwise a row added later under the same
    // number would take the height of the old one.
    for (auto it = m_rowHeights.begin(); it != m_rowHeights.end();) {
        if (it.key() >= rows)
            it = m_rowHeights.erase(it);
        else
            ++it;
    }
    // The current cell is pulled back into the grid without LeaveCell or EnterCell being sent.
    // When only the header is left it becomes row 0.
    m_row = qMin(m_row, Rows() - 1);
    m_rowSel = qMin(m_rowSel, Rows() - 1);
    applySelection();
}

int FlexGrid::Cols() const
{
    return m_model->gridCols();
}

void FlexGrid::setCols(int cols)
{
    cols = qMax(1, cols);
    if (cols == Cols())
        return;
    const int before = Cols();
    m_model->setGridCols(cols);
    m_fit->setColumnCount(cols);
    m_colWidths.resize(cols);
    m_colAligns.resize(cols);
    // resize fills new entries with 0, and a width of 0 would hide the column. They are set to -1,
    // the default, before the width is applied.
    for (int c = before; c < cols; ++c) {
        m_colWidths[c] = -1;
        m_colAligns[c] = -1;
        applyColumnWidth(c);
    }
    m_col = qMin(m_col, Cols() - 1);
    m_colSel = qMin(m_colSel, Cols() - 1);
    applySelection();
}

// The header and the fixed columns count as cells. Rows that left do not, so no setter can write
// to one.
bool FlexGrid::validCell(int row, int col) const
{
    return row >= 0 && row < Rows() && col >= 0 && col < Cols();
}

// Gives the text as stored, so rich text comes back with its codes and not as it reads on the
// screen. A cell outside the grid gives an empty text.
QString FlexGrid::TextMatrix(int row, int col) const
{
    return validCell(row, col) ? m_model->cell(row, col).text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    // A caption written by the form is no longer a field's name, so the next setDataSource keeps
    // it. This is noted even when the text is the same as before.
    if (row == 0)
        m_fieldCaptions.remove(col);
    Cell &cell = m_model->cell(row, col);
    if (cell.text == text)
        return;
    // What was shown has to be copied before the text is replaced, because the column fit is told
    // both the old and the new one.
    const QString before = cell.shown();
    cell.setText(text);
    cellTextChanged(row, col, before);
    m_model->cellChanged(row, col);
}

// Tells the column fit of a changed text. A plain cell passes just its old and new text; a cell
// with its own font or a picture is not measured by text alone, so the whole column is scanned
// again.
void FlexGrid::cellTextChanged(int row, int col, const QString &before)
{
    const Cell &cell = m_model->cell(row, col);
    if (row == 0)
        m_fit->rescanCaption(col);
    else if (cell.format().hasFont() || cell.hasPicture())
        m_fit->rescanColumn(col);
    else
        m_fit->cellTextChanged(col, before, cell.shown());
}

QString FlexGrid::Text() const
{
    return TextMatrix(m_row, m_col);
}

void FlexGrid::setText(const QString &text)
{
    forCurrentCells([&](int r, int c) { setTextMatrix(r, c, text); });
}

// Runs `fn` for the cells that a write without row and column is meant for: the current cell, or
// the whole selection when the fill style is repeat. Row 3 to 5 and column 1 to 2 make 6 calls.
// With whole rows selected, the columns run from the first unfixed one to the last.
template <class Fn>
void FlexGrid::forCurrentCells(Fn fn)
{
    if (m_fillStyle == flexFillRepeat) {
        const int r1 = qMin(m_row, m_rowSel), r2 = qMax(m_row, m_rowSel);
        int c1 = qMin(m_col, m_colSel), c2 = qMax(m_col, m_colSel);
        if (m_rowSelection) {
            c1 = FixedCols();
            c2 = Cols() - 1;
        }
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                if (validCell(r, c))
                    fn(r, c);
    } else if (validCell(m_row, m_col)) {
        fn(m_row, m_col);
    }
}

// Makes a cell the current one and shrinks the selection to it. `scroll` is true for moves by key
// or mouse and false for moves by the program; only the first kind scrolls the cell into view and
// ends a state of no choice.
void FlexGrid::moveTo(int row, int col, bool scroll)
{
    row = qBound(0, row, Rows() - 1);
    col = qBound(0, col, Cols() - 1);
    // A key or a click of hers chooses a row again after her row went.
    const bool chosenAgain = scroll && m_noChoice;
    if (chosenAgain) {
        m_noChoice = false;
        m_chosenLeftKey.clear();
    }
    // Staying on the same cell sends no LeaveCell or EnterCell, and SelChange only when a wider
    // selection shrinks or a choice is made again.
    if (row == m_row && col == m_col) {
        if (m_rowSel != row || m_colSel != col || chosenAgain) {
            m_rowSel = row;
            m_colSel = col;
            applySelection();
            emit SelChange();
        }
        return;
    }
    // Sent while m_row and m_col still name the old cell, so a handler can read what is being
    // left. The three signals at the end come when the new cell is in place.
    emit LeaveCell();
    m_row = row;
    m_col = col;
    m_rowSel = row;
    m_colSel = col;
    applySelection();
    if (scroll)
        ensureVisible(row, col);
    emit EnterCell();
    emit RowColChange();
    emit SelChange();
}

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        return;
    // moveTo does not end the state of no choice for the program, and it returns early when the
    // row is the same. Without this step the row would be set but show no highlight.
    if (m_noChoice) {
        m_noChoice = false;
        m_chosenLeftKey.clear();
        applySelection();
    }
    moveTo(row, m_col, false);
}

FlexGrid::RowKey FlexGrid::keyColumns(std::initializer_list<int> cols)
{
    // Builds a function that reads a row's key from its texts. Several columns are joined with a
    // tab after each, so "12" and "" give "12", tab, tab. A key no longer than the number of
    // columns consists of tabs alone and counts as none.
    return [cols = QVector<int>(cols)](const FlexGrid &grid, int row) {
        if (cols.size() == 1)
            return grid.TextMatrix(row, cols.front()).trimmed();
        QString key;
        for (const int col : cols)
            key += grid.TextMatrix(row, col).trimmed() + u'\t';
        // A row whose every key cell is blank has no key.
        return key.size() == cols.size() ? QString() : key;
    };
}

// The header, a row outside the grid and a grid without a key function all give an empty key, so
// callers may pass a row of -1.
QString FlexGrid::rowKey(int row) const
{
    if (!m_rowKey || row < 1 || row >= Rows())
        return {};
    return m_rowKey(*this, row);
}

// Finds the live row with a key. `nearRow` is tried first, which is quick when nothing moved and
// keeps to the same row when two rows share a key; after that the first match from the top counts.
// An empty key matches nothing, and -1 means not found.
int FlexGrid::rowOfKey(const QString &key, int nearRow) const
{
    if (key.isEmpty() || !m_rowKey)
        return -1;
    if (rowKey(nearRow) == key)
        return nearRow;
    for (int row = 1; row < Rows(); ++row) {
        if (m_rowKey(*this, row) == key)
            return row;
    }
    return -1;
}

// Takes the highlight away but keeps m_row, so that the arrow keys still have a row to start from.
void FlexGrid::clearChoice()
{
    if (m_noChoice)
        return;
    m_noChoice = true;
    applySelection();
    emit SelChange();
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    moveTo(m_row, col, false);
}

// Moves only the far end of the selection. The current cell stays, so no cell is left or entered.
void FlexGrid::setRowSel(int row)
{
    if (row < 0 || row >= Rows())
        return;
    m_rowSel = row;
    applySelection();
    emit SelChange();
}

void FlexGrid::setColSel(int col)
{
    if (col < 0 || col >= Cols())
        return;
    m_colSel = col;
    applySelection();
    emit SelChange();
}

void FlexGrid::setRowSelection(bool wholeRows)
{
    m_rowSelection = wholeRows;
    applySelection();
}

// Pushes the current cell and the selection into the view. Changes to rows, columns or the chosen
// cell end with this call, as the view would otherwise go on showing the old highlight.
void FlexGrid::applySelection()
{
    QItemSelectionModel *selection = m_view->selectionModel();
    if (!selection)
        return;
    // With no choice the view's current index goes too, or its focus frame would still mark a row.
    if (m_noChoice) {
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        selection->clearSelection();
        return;
    }
    int r1 = qMin(m_row, m_rowSel), r2 = qMax(m_row, m_rowSel);
    int c1 = qMin(m_col, m_colSel), c2 = qMax(m_col, m_colSel);
    if (m_rowSelection) {
        c1 = FixedCols();
        c2 = Cols() - 1;
    }
    // The header and the fixed columns are never highlighted. With the header as the current row,
    // the first row becomes 1 and the last stays 0, so the range is empty and the select call
    // below just clears.
    r1 = qMax(r1, 1);
    c1 = qMax(c1, FixedCols());
    QItemSelection range;
    if (r1 <= r2 && c1 <= c2 && r2 < Rows() && c2 < Cols())
        range.select(m_model->index(r1 - 1, c1), m_model->index(r2 - 1, c2));
    // The view's focus frame marks the current cell; left where the view
    // last put it, it would point at another row than the highlighted one.
    const QModelIndex current = validCell(m_row, m_col) && m_row >= 1 ? m_model->index(m_row - 1, m_col) : QModelIndex();
    if (selection->currentIndex() != current)
        selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selection->select(range, QItemSelectionModel::ClearAndSelect);
}

QColor FlexGrid::BackColorSel() const
{
    return m_view->palette().color(QPalette::Highlight);
}

void FlexGrid::setBackColorSel(const QColor &color)
{
    QPalette p = m_view->palette();
    // Both colour groups are set so that the highlight looks the same when the focus is in another
    // control.
    p.setColor(QPalette::Active, QPalette::Highlight, color);
    p.setColor(QPalette::Inactive, QPalette::Highlight, color);
    m_view->setPalette(p);
    m_view->viewport()->update();
}

void FlexGrid::setBackColorSel(qint64 colorNumber)
{
    setBackColorSel(colorFromNumber(colorNumber));
}

QColor FlexGrid::ForeColorSel() const
{
    return m_view->palette().color(QPalette::HighlightedText);
}

void FlexGrid::setForeColorSel(const QColor &color)
{
    QPalette p = m_view->palette();
    p.setColor(QPalette::Active, QPalette::HighlightedText, color);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, color);
    m_view->setPalette(p);
    // The highlighted cells are painted again in the new colour at once,
    // not at the next change of focus.
    m_view->viewport()->update();
}

void FlexGrid::setForeColorSel(qint64 colorNumber)
{
    setForeColorSel(colorFromNumber(colorNumber));
}

int FlexGrid::TopRow() const
{
    // The bar's value is the place of the top row counted from 0, and row 1 stands at place 0,
    // hence the + 1. This holds only while the rows stand in their own order; during a hold the
    // places must be looked up.
    const int place = m_view->verticalScrollBar()->value();
    if (!m_holding)
        return qMin(Rows() - 1, place + 1);
    // A row that left may stand at the top: the first row she can choose
    // from there down, else up.
    const int count = m_model->rowCount();
    for (int q = place; q < count; ++q) {
        const int row = rowAtPlace(q);
        if (row >= 1 && row < Rows())
            return row;
    }
    for (int q = place - 1; q >= 0; --q) {
        const int row = rowAtPlace(q);
        if (row >= 1 && row < Rows())
            return row;
    }
    return 1;
}

void FlexGrid::setTopRow(int row)
{
    if (row < 1 || row >= Rows())
        return;
    setTopPlace(placeOf(row));
}

// Scrolls so that the given place is at the top, as far as the rows allow. It takes a place on the
// screen and not a row, since the two differ while rows are held.
void FlexGrid::setTopPlace(int place)
{
    if (place < 0)
        return;
    // Rows added just before have not widened the scroll range yet (the view
    // lays itself out later), which would hold the grid at its old top.
    if (m_view->verticalScrollBar()->maximum() < place)
        QMetaObject::invokeMethod(m_view, "updateGeometries", Qt::DirectConnection);
    m_view->verticalScrollBar()->setValue(place);
}

// A row counts as visible only when all of it is in view. ColIsVisible is less strict: a part of
// the column is enough.
bool FlexGrid::RowIsVisible(int row) const
{
    if (row == 0)
        return Rows() > 0;
    if (row < 0 || row >= Rows() || m_view->isRowHidden(row - 1))
        return false;
    const int top = m_view->rowViewportPosition(row - 1);
    return top >= 0 && top + m_view->rowHeight(row - 1) <= m_view->viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const
{
    layColumns();
    if (col < 0 || col >= Cols() || m_view->isColumnHidden(col))
        return false;
    if (col < m_frozen->count() && m_frozen->isShown())
        return true;
    const int left = m_view->columnViewportPosition(col);
    // What lies under the fixed columns is not seen. With 80 pixels covered, a column at 50 that
    // is 40 wide ends at 90 and still shows 10.
    return left + m_view->columnWidth(col) > m_frozen->coveredWidth() && left < m_view->viewport()->width();
}

void FlexGrid::ensureVisible(int row, int col)
{
    // Widths have to be final before scrolling, or the cell could move out of view again. The
    // view's scrollTo takes no account of the fixed columns lying over it, so uncover follows.
    layColumns();
    if (row >= 1 && row < Rows() && col >= 0 && col < Cols()) {
        m_view->scrollTo(m_model->index(row - 1, col));
        m_frozen->uncover(col);
    }
}

int FlexGrid::defaultRowHeightPixels() const
{
    if (m_defaultRowHeight >= 0)
        return twipsToPixelsY(m_defaultRowHeight);
    return fontMetrics().height() + 4;
}

// A height in twips. One set for the row comes back as it was set, even where the minimum height
// makes the row taller on the screen.
int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= Rows())
        return 0;
    if (m_rowHeights.contains(row))
        return m_rowHeights.value(row);
    if (row == 0)
        return pixelsToTwipsY(m_view->horizontalHeader()->height());
    return pixelsToTwipsY(m_view->rowHeight(row - 1));
}

void FlexGrid::setRowHeight(int row, int twips)
{
    twips = qMax(0, twips);
    // A negative row means all rows: it sets the default and forgets the heights of single rows.
    if (row < 0) {
        m_defaultRowHeight = twips;
        m_rowHeights.clear();
        m_view->verticalHeader()->setDefaultSectionSize(twipsToPixelsY(twips));
        for (int r = 0; r < Rows(); ++r)
            applyRowHeight(r);
        return;
    }
    if (row >= Rows())
        return;
    m_rowHeights.insert(row, twips);
    applyRowHeight(row);
}

// Brings a row on the screen to its stored height. With neither its own height nor a default it is
// left alone. 0 hides the row; anything else is raised to the minimum, so 200 twips with a minimum
// of 300 gives 300.
void FlexGrid::applyRowHeight(int row)
{
    const int twips = m_rowHeights.value(row, m_defaultRowHeight);
    if (twips < 0)
        return;
    const int pixels = twips > 0 ? qMax(twipsToPixelsY(twips), twipsToPixelsY(m_rowHeightMin)) : 0;
    if (row == 0) {
        m_view->horizontalHeader()->setFixedHeight(pixels);
        m_view->horizontalHeader()->setVisible(pixels > 0);
    } else {
        m_view->setRowHidden(row - 1, pixels <= 0);
        if (pixels > 0)
            m_view->setRowHeight(row - 1, pixels);
    }
}

// Raises the default height and the rows that are too low. It makes nothing smaller, so a lower
// minimum set later leaves the rows as they are, and hidden rows stay hidden.
void FlexGrid::setRowHeightMin(int twips)
{
    m_rowHeightMin = qMax(0, twips);
    const int pixels = twipsToPixelsY(m_rowHeightMin);
    QHeaderView *rows = m_view->verticalHeader();
    rows->setMinimumSectionSize(pixels);
    if (rows->defaultSectionSize() < pixels)
        rows->setDefaultSectionSize(pixels);
    for (int r = 1; r < Rows(); ++r) {
        if (m_view->rowHeight(r - 1) < pixels && !m_view->isRowHidden(r - 1))
            m_view->setRowHeight(r - 1, pixels);
    }
    if (m_view->horizontalHeader()->height() < pixels)
        m_view->horizontalHeader()->setFixedHeight(pixels);
}

// The left edge in twips, measured from the grid's own edge and not the viewport's. It can be
// negative for a column scrolled out to the left.
int FlexGrid::ColPos(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    layColumns();
    return pixelsToTwipsX(m_view->viewport()->mapTo(this, QPoint(columnLeft(col), 0)).x());
}

int FlexGrid::RowPos(int row) const
{
    if (row <= 0 || row >= Rows())
        return row == 0 ? pixelsToTwipsY(m_view->horizontalHeader()->mapTo(this, QPoint(0, 0)).y()) : 0;
    return pixelsToTwipsY(m_view->viewport()->mapTo(this, QPoint(0, m_view->rowViewportPosition(row - 1))).y());
}

// Gives the width the form asked for. A fitted column may be laid wider or narrower than this.
int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    if (m_colWidths[col] >= 0)
        return m_colWidths[col];
    return pixelsToTwipsX(m_view->horizontalHeader()->defaultSectionSize());
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    m_colWidths[col] = qMax(0, twips);
    applyColumnWidth(col);
}

// Applies the asked width to the view. When columns are fitted no width is set here: the width of
// one depends on the others, so a new laying is asked for and layColumns sets them together.
void FlexGrid::applyColumnWidth(int col)
{
    const int twips = m_colWidths.value(col, -1);
    const int pixels = twips < 0 ? m_view->horizontalHeader()->defaultSectionSize() : twipsToPixelsX(twips);
    // A column of one twip or less is how the forms hide a column.
    m_view->setColumnHidden(col, pixels <= 0);
    if (m_fitColumns)
        m_fit->relay();
    else if (pixels > 0) {
        m_view->setColumnWidth(col, pixels);
    }
}

// The cell's rectangle in the grid's coordinates, for a form that places a control over it. It is
// empty for a hidden row or column, and it may lie outside the visible part. CellLeft and its
// companions turn it into twips.
QRect FlexGrid::cellRect(int row, int col) const
{
    if (!validCell(row, col) || m_view->isColumnHidden(col))
        return {};
    layColumns();
    const int left = columnLeft(col);
    const int width = m_view->columnWidth(col);
    QRect rect;
    if (row == 0) {
        QHeaderView *header = m_view->horizontalHeader();
        if (!header->isVisible())
            return {};
        rect = QRect(header->viewport()->mapTo(this, QPoint(left, 0)), QSize(width, header->height()));
    } else {
        if (m_view->isRowHidden(row - 1))
            return {};
        const int top = m_view->rowViewportPosition(row - 1);
        rect = QRect(m_view->viewport()->mapTo(this, QPoint(left, top)), QSize(width, m_view->rowHeight(row - 1)));
    }
    return rect;
}

int FlexGrid::CellLeft() const
{
    return pixelsToTwipsX(cellRect(m_row, m_col).left());
}

int FlexGrid::CellTop() const
{
    return pixelsToTwipsY(cellRect(m_row, m_col).top());
}

int FlexGrid::CellWidth() const
{
    return pixelsToTwipsX(cellRect(m_row, m_col).width());
}

int FlexGrid::CellHeight() const
{
    return pixelsToTwipsY(cellRect(m_row, m_col).height());
}

// Reads a string such as "<Name|>Total;|A|B". The part before the semicolon gives captions with an
// optional alignment sign; the part after it gives the first column's texts by row. Here Name goes
// left and Total right, the grid has at least 3 rows, and rows 1 and 2 begin with A and B.
void FlexGrid::setFormatString(const QString &format)
{
    m_formatString = format;
    const int semicolon = format.indexOf(QLatin1Char(';'));
    const QString columnsPart = semicolon >= 0 ? format.left(semicolon) : format;
    const QStringList columns = columnsPart.split(QLatin1Char('|'));
    // The format string adds the columns it names but never drops any: the
    // forms set their column count first and caption only some.
    if (columns.size() > Cols())
        setCols(int(columns.size()));
    const QFont headerFont = m_view->horizontalHeader()->font();
    // Measured captions are kept by text for use in later calls. They hold for one font only, so a
    // changed header font empties the store.
    if (headerFont != m_captionFont) {
        m_captionAdvances.clear();
        m_captionFont = headerFont;
    }
    const QFontMetrics metrics(headerFont);
    for (int c = 0; c < columns.size(); ++c) {
        QString caption = columns.at(c);
        int align = -1;
        if (!caption.isEmpty()) {
            switch (caption.at(0).unicode()) {
            case '<': align = flexAlignLeftCenter; break;
            case '^': align = flexAlignCenterCenter; break;
            case '>': align = flexAlignRightCenter; break;
            }
            if (align >= 0)
                caption.remove(0, 1);
        }
        m_colAligns[c] = align;
        setTextMatrix(0, c, caption);
        m_model->cell(0, c).ownFormat().align = align;
        m_model->cellChanged(0, c);
        auto advance = m_captionAdvances.constFind(caption);
        if (advance == m_captionAdvances.cend())
            advance = m_captionAdvances.insert(caption, metrics.horizontalAdvance(caption));
        // The column becomes as wide as its caption plus 8 pixels: 40 pixels of text give 48. The
        // caption is not trimmed, so blanks in it widen the column. A width set earlier is
        // replaced.
        m_colWidths[c] = pixelsToTwipsX(*advance + 8);
        applyColumnWidth(c);
    }
    if (semicolon >= 0) {
        const QStringList rows = format.mid(semicolon + 1).split(QLatin1Char('|'));
        if (rows.size() > Rows())
            setRows(int(rows.size()));
        // Starts at 1 because the first piece stands for the header row, whose text has just been
        // set from the columns part.
        for (int r = 1; r < rows.size(); ++r)
            setTextMatrix(r, 0, rows.at(r));
    }
    m_model->allChanged();
}

int FlexGrid::ColAlignment(int col) const
{
    const int align = m_colAligns.value(col, -1);
    return align < 0 ? flexAlignGeneral : align;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= Cols())
        return;
    // The general alignment is stored as -1, so the column again leaves the choice to each text;
    // ColAlignment turns it back when asked.
    m_colAligns[col] = alignment == flexAlignGeneral ? -1 : alignment;
    m_model->rangeChanged(1, col, Rows() - 1, col);
}

int FlexGrid::CellAlignment(int row, int col) const
{
    if (!validCell(row, col))
        return flexAlignGeneral;
    const int align = m_model->cell(row, col).format().align;
    return align < 0 ? ColAlignment(col) : align;
}

void FlexGrid::setCellAlignment(int alignment)
{
    forCurrentCells([&](int r, int c) { setCellAlignment(r, c, alignment); });
}

void FlexGrid::setCellAlignment(int row, int col, int alignment)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().align = alignment;
    m_model->cellChanged(row, col);
}

// Gives the colour as painted, from the cell, the fixed part or the grid, and in the end from the
// view's palette. Only a cell outside the grid gives an invalid colour.
QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const QVariant v = m_model->cellData(row, col, Qt::BackgroundRole);
    return v.isValid() ? v.value<QColor>() : m_view->palette().color(QPalette::Base);
}

QVariant FlexGrid::CellData(int row, int col) const
{
    return validCell(row, col) ? m_model->cell(row, col).format().data : QVariant();
}

void FlexGrid::setCellData(int row, int col, const QVariant &value)
{
    if (validCell(row, col))
        m_model->cell(row, col).ownFormat().data = value;
}

void FlexGrid::setCellBackColor(const QColor &color)
{
    forCurrentCells([&](int r, int c) { setCellBackColor(r, c, color); });
}

void FlexGrid::setCellBackColor(qint64 colorNumber)
{
    setCellBackColor(colorFromNumber(colorNumber));
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().back = color;
    m_model->cellChanged(row, col);
}

void FlexGrid::setCellBackColor(int row, int col, qint64 colorNumber)
{
    setCellBackColor(row, col, colorFromNumber(colorNumber));
}

QColor FlexGrid::CellForeColor(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const QVariant v = m_model->cellData(row, col, Qt::ForegroundRole);
    return v.isValid() ? v.value<QColor>() : m_view->palette().color(QPalette::Text);
}

void FlexGrid::setCellForeColor(const QColor &color)
{
    forCurrentCells([&](int r, int c) { setCellForeColor(r, c, color); });
}

void FlexGrid::setCellForeColor(qint64 colorNumber)
{
    setCellForeColor(colorFromNumber(colorNumber));
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().fore = color;
    m_model->cellChanged(row, col);
}

// Colours part of a row with one announcement. The column range is cut to the grid.
void FlexGrid::setRowColors(int row, int firstCol, int lastCol, const QColor &fore, const QColor &back)
{
    firstCol = qMax(firstCol, 0);
    lastCol = qMin(lastCol, Cols() - 1);
    if (row < 0 || row >= Rows() || firstCol > lastCol)
        return;
    // Made when first needed and then shared by all the cells without a format, so colouring a
    // plain row of 20 cells takes one piece of memory and not 20.
    QSharedDataPointer<CellFormat> plain;
    for (int col = firstCol; col <= lastCol; ++col) {
        Cell &cell = m_model->cell(row, col);
        // A cell with its own format keeps its font, picture and tip; only its two colours change.
        if (cell.extra) {
            CellFormat &own = cell.ownFormat();
            own.fore = fore;
            own.back = back;
            continue;
        }
        if (!plain) {
            plain = new CellFormat;
            plain->fore = fore;
            plain->back = back;
        }
        cell.extra = plain;
    }
    m_model->rangeChanged(row, firstCol, row, lastCol);
}

void FlexGrid::setCellForeColor(int row, int col, qint64 colorNumber)
{
    setCellForeColor(row, col, colorFromNumber(colorNumber));
}

QString FlexGrid::CellFontName(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    const QString name = m_model->cell(row, col).format().fontName;
    return name.isEmpty() ? font().family() : name;
}

void FlexGrid::setCellFontName(const QString &name)
{
    forCurrentCells([&](int r, int c) { setCellFontName(r, c, name); });
}

void FlexGrid::setCellFontName(int row, int col, const QString &name)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().fontName = name;
    // Another font changes how wide the text is. Captions and cells are measured apart, so only
    // the part concerned is scanned again.
    row == 0 ? m_fit->rescanCaption(col) : m_fit->rescanColumn(col);
    m_model->cellChanged(row, col);
}

double FlexGrid::CellFontSize(int row, int col) const
{
    if (!validCell(row, col))
        return 0;
    const double size = m_model->cell(row, col).format().fontSize;
    return size > 0 ? size : font().pointSizeF();
}

void FlexGrid::setCellFontSize(double points)
{
    forCurrentCells([&](int r, int c) { setCellFontSize(r, c, points); });
}

void FlexGrid::setCellFontSize(int row, int col, double points)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().fontSize = points;
    row == 0 ? m_fit->rescanCaption(col) : m_fit->rescanColumn(col);
    m_model->cellChanged(row, col);
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (!validCell(row, col))
        return false;
    const int bold = m_model->cell(row, col).format().bold;
    return bold < 0 ? font().bold() : bold == 1;
}

void FlexGrid::setCellFontBold(bool bold)
{
    forCurrentCells([&](int r, int c) { setCellFontBold(r, c, bold); });
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (!validCell(row, col))
        return;
    // False is stored as 0 and not as -1: the cell then stays light even in a grid whose font is
    // bold.
    m_model->cell(row, col).ownFormat().bold = bold ? 1 : 0;
    row == 0 ? m_fit->rescanCaption(col) : m_fit->rescanColumn(col);
    m_model->cellChanged(row, col);
}

QPixmap FlexGrid::CellPicture(int row, int col) const
{
    return validCell(row, col) ? m_model->cell(row, col).format().picture : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap &picture)
{
    forCurrentCells([&](int r, int c) { setCellPicture(r, c, picture); });
}

void FlexGrid::setCellPicture(int row, int col, const QPixmap &picture)
{
    if (!validCell(row, col))
        return;
    // The picture stands before the text and takes its own room, so the column has to be measured
    // again as for a font.
    m_model->cell(row, col).ownFormat().picture = picture;
    row == 0 ? m_fit->rescanCaption(col) : m_fit->rescanColumn(col);
    m_model->cellChanged(row, col);
}

void FlexGrid::setCellToolTip(int row, int col, const QString &text)
{
    if (!validCell(row, col))
        return;
    m_model->cell(row, col).ownFormat().toolTip = text;
    m_model->cellChanged(row, col);
}

void FlexGrid::setFixedCols(int cols)
{
    m_fixedCols = qMax(0, cols);
    m_frozen->setCount(m_fixedCols);
    // The current cell may not stay in a fixed column, so it moves to the first unfixed one if
    // there is one. The whole grid is then announced, because colours and flags depend on which
    // columns are fixed.
    if (m_col < m_fixedCols && Cols() > m_fixedCols)
        m_col = m_colSel = m_fixedCols;
    m_model->allChanged();
}

void FlexGrid::setBackColor(const QColor &color)
{
    m_model->back = color;
    m_model->allChanged();
}

void FlexGrid::setBackColor(qint64 colorNumber)
{
    setBackColor(colorFromNumber(colorNumber));
}

void FlexGrid::setForeColor(const QColor &color)
{
    m_model->fore = color;
    m_model->allChanged();
}

void FlexGrid::setForeColor(qint64 colorNumber)
{
    setForeColor(colorFromNumber(colorNumber));
}

void FlexGrid::setBackColorFixed(const QColor &color)
{
    m_model->backFixed = color;
    m_model->allChanged();
}

void FlexGrid::setBackColorFixed(qint64 colorNumber)
{
    setBackColorFixed(colorFromNumber(colorNumber));
}

void FlexGrid::setBackColorBkg(const QColor &color)
{
    QPalette p = m_view->viewport()->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Window, color);
    m_view->viewport()->setPalette(p);
    m_view->viewport()->setAutoFillBackground(true);
}

void FlexGrid::setBackColorBkg(qint64 colorNumber)
{
    setBackColorBkg(colorFromNumber(colorNumber));
}

// The fixed columns' overlay covers part of the viewport and header, so the tip must be set on it
// too or it would be missing there.
void FlexGrid::setToolTipText(const QString &text)
{
    m_view->viewport()->setToolTip(text);
    m_view->horizontalHeader()->viewport()->setToolTip(text);
    m_frozen->overlay()->viewport()->setToolTip(text);
    m_frozen->overlay()->horizontalHeader()->viewport()->setToolTip(text);
}

// Empties texts and formats, the captions among them, but keeps the number of rows and columns,
// the widths and the column alignments.
void FlexGrid::Clear()
{
    const int rows = Rows(), cols = Cols();
    m_fieldCaptions.clear();
    m_model->resetCells(rows, cols, [](QVector<QVector<Cell>> &cells) {
        for (auto &row : cells)
            for (Cell &cell : row) {
                cell.setText({});
                cell.clearFormat();
            }
    });
    m_fit->rescanAll();
    // A model reset also clears the view's selection, so it has to be put back.
    applySelection();
}

// Inserts a row from texts separated by tabs. A negative index or one past the end appends; 0
// becomes 1, so the header stays on top. Texts beyond the last column are dropped and missing ones
// stay blank.
void FlexGrid::AddItem(const QString &item, int index)
{
    if (index < 0 || index > Rows())
        index = Rows();
    if (index == 0)
        index = 1;
    const QStringList parts = item.split(QLatin1Char('\t'));
    QVector<Cell> cells(Cols());
    for (int c = 0; c < cells.size() && c < parts.size(); ++c)
        cells[c].setText(parts.at(c));
    m_model->insertGridRow(index, cells);
    for (int c = 0; c < cells.size() && c < parts.size(); ++c)
        m_fit->cellTextChanged(c, QString(), cells[c].shown());
    // Row heights set per row move with their rows.
    QHash<int, int> moved;
    // Adding at row 3 moves a height kept for row 3 to row 4, and leaves that of row 2.
    for (auto it = m_rowHeights.cbegin(); it != m_rowHeights.cend(); ++it)
        moved.insert(it.key() >= index ? it.key() + 1 : it.key(), it.value());
    m_rowHeights = moved;
    applyRowHeight(index);
    // The current row follows its contents: with row 4 current, a row added at 2 makes it row 5.
    if (m_row >= index && index < Rows() - 1)
        ++m_row;
    if (m_rowSel >= index && index < Rows() - 1)
        ++m_rowSel;
    applySelection();
}

void FlexGrid::RemoveItem(int row)
{
    if (row < 1 || row >= Rows())
        return;
    // The last row below the header is blanked instead of removed, so a form always finds a row 1
    // after this call. Its colours and other formats stay.
    if (Rows() <= 2) {
        blankRow(row);
        return;
    }
    // Must come before the removal, as the texts are gone afterwards and the column fit needs them
    // to know whether a widest one went.
    for (int c = 0; c < Cols(); ++c)
        m_fit->cellTextChanged(c, m_model->cell(row, c).shown(), QString());
    m_model->removeGridRow(row);
    QHash<int, int> moved;
    for (auto it = m_rowHeights.cbegin(); it != m_rowHeights.cend(); ++it) {
        if (it.key() != row)
            moved.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    }
    m_rowHeights = moved;
    // Removing a row above the current one moves it up with its contents. If the current row
    // itself goes, the number stays and now names the row that followed, or the last row if there
    // was none.
    if (m_row > row)
        --m_row;
    if (m_rowSel > row)
        --m_rowSel;
    m_row = qBound(1, m_row, Rows() - 1);
    m_rowSel = qBound(1, m_rowSel, Rows() - 1);
    applySelection();
}

// Sets captions and widths from a table. It adds no columns: entries past the last one are ignored
// by both setters.
void FlexGrid::setColumns(std::span<const Column> columns, int firstCol)
{
    int col = firstCol;
    for (const Column &column : columns) {
        setTextMatrix(0, col, QString::fromUtf8(column.caption));
        setColWidth(col, column.width);
        ++col;
    }
}

// Empties the texts only; formats and attached data stay. A negative or too large last column
// means up to the end of the row.
void FlexGrid::blankRow(int row, int firstCol, int lastCol)
{
    if (row < 0 || row >= Rows())
        return;
    if (lastCol < 0 || lastCol >= Cols())
        lastCol = Cols() - 1;
    for (int c = qMax(0, firstCol); c <= lastCol; ++c)
        setTextMatrix(row, c, QString());
}

// Holds back painting and announcements while a form writes many cells. It is a switch and not a
// counter: after two calls with false, one with true resumes.
void FlexGrid::setRedraw(bool redraw)
{
    if (m_redraw == redraw)
        return;
    m_redraw = redraw;
    if (redraw) {
        // Order matters here: the changes are announced, the columns are laid (which needs
        // m_redraw already true), and only then may the view paint, so the first paint has the
        // final widths.
        m_model->releaseChanges();
        layColumns();
        m_view->setUpdatesEnabled(true);
        m_view->viewport()->update();
    } else {
        m_model->holdChanges();
        m_view->setUpdatesEnabled(false);
    }
}

// Fills the grid from a recordset, one field for each column after the fixed ones. Widths and
// column alignments of existing columns are kept; row heights and cell formats below the header
// are not.
void FlexGrid::setDataSource(const db::Recordset &records)
{
    const int fields = records.fieldCount();
    const int cols = fields + FixedCols();
    // An empty recordset still gives one blank row under the header: 0 records make 2 grid rows, 5
    // records make 6.
    const int rows = qMax(1, records.recordCount()) + 1;

    // Captions that a form set stay; the others show the field names.
    QVector<QString> captions(cols);
    for (int c = 0; c < cols && c < Cols(); ++c)
        captions[c] = TextMatrix(0, c);
    QVector<bool> fromField(cols, false);
    // A caption comes from the field when the column is new, when it is blank, or when the last
    // load put a field name there. Captions have to be read before the reset, which rewrites them.
    for (int c = 0; c < cols; ++c)
        fromField[c] = c >= Cols() || captions[c].isEmpty() || m_fieldCaptions.value(c);

    const int oldCols = Cols();
    m_colWidths.resize(cols);
    m_colAligns.resize(cols);
    for (int c = oldCols; c < cols; ++c) {
        m_colWidths[c] = -1;
        m_colAligns[c] = -1;
    }
    const QVector<QVector<QVariant>> &data = records.rows();
    m_model->resetCells(rows, cols, [&](QVector<QVector<Cell>> &cells) {
        for (int c = 0; c < cols; ++c) {
            Cell header;
            header.text = c >= FixedCols() && fromField[c] ? records.fieldName(c - FixedCols()) : captions[c];
            // The header keeps its alignment and colours over a reload, but not its font, picture,
            // tip or attached data.
            if (c < oldCols && cells[0][c].extra) {
                const CellFormat &kept = cells[0][c].format();
                CellFormat &format = header.ownFormat();
                format.align = kept.align;
                format.back = kept.back;
                format.fore = kept.fore;
            }
            cells[0][c] = header;
        }
        // The rows are written where they are: a list read again at every
        // visit keeps its memory instead of giving it back and taking it anew.
        const QVariant null;
        for (int r = 1; r < rows; ++r) {
            QVector<Cell> &row = cells[r];
            // Null for the blank row of an empty recordset. A record with fewer values than fields
            // reads as null for the rest, and fixed columns, where `f` is negative, stay blank.
            const QVector<QVariant> *values = r - 1 < data.size() ? &data.at(r - 1) : nullptr;
            for (int c = 0; c < cols; ++c) {
                Cell &cell = row[c];
                cell.clearFormat();
                const int f = c - FixedCols();
                if (values && f >= 0 && f < fields)
                    cell.setText(displayText(f < values->size() ? values->at(f) : null));
                else
                    cell.setText({});
            }
        }
    });
    m_fit->setColumnCount(cols);
    m_fit->rescanAll();
    // Notes which captions are field names, so that the next load may replace those and no others.
    m_fieldCaptions.clear();
    for (int c = FixedCols(); c < cols; ++c)
        m_fieldCaptions.insert(c, fromField[c]);
    m_rowHeights.clear();
    for (int c = 0; c < cols; ++c)
        applyColumnWidth(c);
    if (m_defaultRowHeight >= 0)
        for (int r = 0; r < rows; ++r)
            applyRowHeight(r);
    // Set directly, so no cell signals are sent during a load. A state of no choice also stays as
    // it was: the highlight comes back only once a row is chosen, as KeptChoice does.
    m_row = m_rowSel = 1;
    m_col = m_colSel = qMin(FixedCols(), cols - 1);
    applySelection();
    layColumns();
}

void FlexGrid::setFitColumnsToWidth(bool fit)
{
    if (m_fitColumns == fit)
        return;
    m_fitColumns = fit;
    if (fit) {
        m_fit->relay();
        layColumns();
    } else {
        // With fitting off, a waiting laying must not run any more, and each column returns to the
        // width the form asked for.
        m_fitTimer->stop();
        for (int c = 0; c < Cols(); ++c)
            applyColumnWidth(c);
    }
}

int FlexGrid::maxColumnPixels() const
{
    return m_fit->cap(m_view->viewport()->width());
}

bool FlexGrid::columnHeldShort(int col) const
{
    layColumns();
    return m_fitColumns && m_fit->heldShort(col);
}

// Tells whether a cell's text is wider than its column, which the model asks before showing it as
// a tip. A column that was given its full width is ruled out first, so most cells are never
// measured.
bool FlexGrid::cutsText(int row, int col) const
{
    if (!columnHeldShort(col))
        return false;
    const QString &text = m_model->cell(row, col).shown();
    if (text.isEmpty())
        return false;
    const QVariant font = m_model->cellData(row, col, Qt::FontRole);
    const int needs = font.isValid() ? m_fit->cellPixels(text, font.value<QFont>()) : m_fit->cellPixels(text);
    return needs > m_view->columnWidth(col);
}

// The width the grid would need to show all texts whole. Each column counts with the largest of
// its asked width, its widest cell and its caption: 60, 90 and 70 give 90. The scroll bar and the
// frame on both sides are added.
int FlexGrid::widthForTexts() const
{
    int width = 0;
    for (int c = 0; c < Cols(); ++c) {
        const int twips = m_colWidths.value(c, -1);
        const int design = twips < 0 ? m_view->horizontalHeader()->defaultSectionSize() : twipsToPixelsX(twips);
        if (design <= 0)
            continue; // a hidden column takes no room
        width += m_fitColumns ? qMax(design, qMax(widestCellPixels(c), captionPixels(c))) : design;
    }
    return width + m_view->verticalScrollBar()->sizeHint().width() + 2 * m_view->frameWidth();
}

// Measures all live rows of a column, each with its picture, 4 pixels of gap and its text in its
// own font.
int FlexGrid::widestCellPixels(int col) const
{
    int widest = 0;
    for (int r = 1; r < Rows(); ++r) {
        const Cell &cell = m_model->cell(r, col);
        const QString &text = cell.shown();
        // A picture stands before the text.
        const int picture = cell.hasPicture() ? qCeil(cell.format().picture.deviceIndependentSize().width()) + 4 : 0;
        int pixels = picture;
        if (!text.isEmpty()) {
            const QFont font =
                cell.format().hasFont() ? m_model->cellData(r, col, Qt::FontRole).value<QFont>() : m_view->font();
            // The measuring is told what the text still has to beat: with 100 found so far and a
            // picture of 20, only a text over 80 matters.
            pixels += m_fit->widerCellPixels(text, widest - picture, font);
        }
        widest = qMax(widest, pixels);
    }
    return widest;
}

int FlexGrid::captionPixels(int col) const
{
    // Blanks around a caption are ignored here, though they do count in the width that
    // setFormatString asks for.
    const QString caption = m_model->cell(0, col).shown().trimmed();
    const QVariant font = m_model->cellData(0, col, Qt::FontRole);
    return font.isValid() ? m_fit->captionPixels(caption, font.value<QFont>()) : m_fit->captionPixels(caption);
}

void FlexGrid::layColumns() const
{
    // Laying the columns is settling what the texts ask for: positions read
    // from a const grid lay them first, as painting does.
    if (!m_fitColumns || !m_redraw || !m_fit->isStale())
        return;
    m_fitTimer->stop();
    const int cols = Cols();
    // A width of 0 marks a hidden column, which gets no width below.
    QVector<int> design(cols, 0);
    for (int c = 0; c < cols; ++c) {
        const int twips = m_colWidths.value(c, -1);
        design[c] = twips < 0 ? m_view->horizontalHeader()->defaultSectionSize() : twipsToPixelsX(twips);
    }
    // The fit is handed two functions for measuring instead of finished numbers, so it can call
    // them for the columns it needs.
    const QVector<int> widths = m_fit->lay(design, FixedCols(), m_view->viewport()->width(),
                                           {[this](int c) { return widestCellPixels(c); },
                                            [this](int c) { return captionPixels(c); }});
    for (int c = 0; c < cols; ++c) {
        // Only widths that differ are set, which spares the view a new layout for each column that
        // stays as it was.
        if (design[c] > 0 && m_view->columnWidth(c) != widths[c])
            m_view->setColumnWidth(c, widths[c]);
    }
}

QWidget *FlexGrid::inputWidget(int row) const
{
    return row == 0 ? m_view->horizontalHeader()->viewport() : m_view->viewport();
}

// The centre of a cell in the coordinates of the widget that takes its mouse events. A hidden cell
// gives the point 0, 0.
QPoint FlexGrid::cellPoint(int row, int col) const
{
    const QRect rect = cellRect(row, col);
    if (rect.isEmpty())
        return {};
    return inputWidget(row)->mapFrom(this, rect.center());
}

int FlexGrid::columnLeft(int col) const
{
    // Fixed columns do not scroll, so their place counted from the start of the header is also
    // their place on the screen. The others are moved by the scroll position.
    if (col < m_frozen->count() && m_frozen->isShown())
        return m_view->horizontalHeader()->sectionPosition(col);
    return m_view->columnViewportPosition(col);
}

void FlexGrid::locateMouse(QWidget *source, const QPoint &pos)
{
    // The fixed columns' overlay lies on the grid's own viewport and
    // header, edge to edge: a point is read in the grid's coordinates.
    QHeaderView *header = m_view->horizontalHeader();
    if (source == header->viewport() || source == m_frozen->overlay()->horizontalHeader()->viewport()) {
        const int x = header->viewport()->mapFromGlobal(source->mapToGlobal(pos)).x();
        // A point over the fixed columns belongs to them, even though another column may have been
        // scrolled beneath; only when there is none is the view asked.
        const int fixed = m_frozen->columnAt(x);
        m_mouseRow = 0;
        m_mouseCol = fixed >= 0 ? fixed : header->logicalIndexAt(x);
        return;
    }
    const QPoint at = m_view->viewport()->mapFromGlobal(source->mapToGlobal(pos));
    const int row = m_view->rowAt(at.y());
    const int fixed = m_frozen->columnAt(at.x());
    // rowAt gives the model row even when rows are shown in another order, so adding 1 gives the
    // grid row also during a hold.
    m_mouseRow = row < 0 ? -1 : row + 1;
    m_mouseCol = fixed >= 0 ? fixed : m_view->columnAt(at.x());
    // A row that left the list is no row of hers: the pointer is beyond the
    // rows as far as the window knows.
    m_mouseLeft = -1;
    if (m_mouseRow >= Rows()) {
        // With 4 grid rows, model row 3 arrives here as 4, which is the first row that left. It is
        // remembered apart and the mouse row becomes -1.
        m_mouseLeft = m_mouseRow - Rows();
        m_mouseRow = -1;
    }
}

bool FlexGrid::notePointer(const QPoint &global)
{
    // The place is a band of screen heights from its top up to, but not including, its bottom.
    // Leaving the band counts as moving to another row; moving sideways does not.
    bool moved = !m_pointerKnown || global.y() < m_placeTop || global.y() >= m_placeBottom;
    // A row moved under her resting hand: a tremor of a few pixels across
    // the border of its place (her click was on her row's edge) is no aim.
    if (moved && m_pointerKnown && m_placeStale
        && (global - m_restAt).manhattanLength() < QApplication::startDragDistance())
        moved = false;
    m_pointerKnown = true;
    m_pointerAt = global;
    if (moved) {
        m_placeStale = false;
        // Only a real move measures the band again. Otherwise it stays as it was when the pointer
        // came, even if a repaint has since put another row there.
        rowPlaceAt(global, m_placeTop, m_placeBottom);
    }
    return moved;
}

// Finds the band of screen heights that belongs to the row under a point. A row of height 0 still
// gets one pixel, so the band is never empty.
void FlexGrid::rowPlaceAt(const QPoint &global, int &top, int &bottom) const
{
    QWidget *rows = m_view->viewport();
    const int y = rows->mapFromGlobal(global).y();
    const int offset = global.y() - y;
    const int row = m_view->rowAt(y);
    if (row >= 0) {
        top = offset + m_view->rowViewportPosition(row);
        bottom = top + qMax(1, m_view->rowHeight(row));
        return;
    }
    // Beyond the rows: the ground below the last one is one place, and so
    // is anything above the first.
    constexpr int beyond = std::numeric_limits<int>::max() / 2;
    const int count = m_model->rowCount();
    // The last row by place, not by number, since held rows can stand in another order.
    const int last = count > 0 ? m_view->verticalHeader()->logicalIndex(count - 1) : -1;
    const int groundTop = last >= 0 ? m_view->rowViewportPosition(last) + m_view->rowHeight(last) : 0;
    if (y >= groundTop) {
        top = offset + groundTop;
        bottom = beyond;
    } else {
        top = -beyond;
        bottom = offset;
    }
}

// The key of the row at the pointer's last known position, for comparing before and after a
// repaint. A row that left answers with the key it was stored under; the ground beyond the rows
// gives an empty key.
QString FlexGrid::keyAtPointer() const
{
    if (!m_pointerKnown || !m_rowKey)
        return {};
    const int row = m_view->rowAt(m_view->viewport()->mapFromGlobal(m_pointerAt).y());
    if (row < 0)
        return {};
    if (row + 1 >= Rows())
        return m_model->leftRow(row + 1 - Rows()).key;
    return rowKey(row + 1);
}

void FlexGrid::rowsRepainted(const QString &keyBefore)
{
    if (!m_pointerKnown)
        return;
    // Where the rows stand now: a list that lost rows at its end scrolls
    // back when it lays itself out, after the paint.
    QMetaObject::invokeMethod(m_view, "updateGeometries", Qt::DirectConnection);
    // The same row is still under the pointer, so the next press may be taken as meant.
    if (keyAtPointer() == keyBefore)
        return;
    // From here handleMouse treats a press as aimed at the row that was there before, until the
    // pointer moves to another place. The resting point is what small tremors are measured from.
    m_placeStale = true;
    m_placeChangedAt = handClock();
    m_restAt = m_pointerAt;
}

// Turns the mouse events of the four surfaces into the grid's own signals, with positions in twips
// from the grid's corner. Handled events return true, so the view never acts on them itself.
bool FlexGrid::handleMouse(QWidget *source, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();
    locateMouse(source, pos);
    const bool overRows = source == m_view->viewport() || source == m_frozen->overlay()->viewport();
    const QPoint global = source->mapToGlobal(pos);
    const QPoint inGrid = source->mapTo(this, pos);
    const int x = pixelsToTwipsX(inGrid.x());
    const int y = pixelsToTwipsY(inGrid.y());
    const int shift = shiftCode(mouse->modifiers());

    if (overRows)
        m_handSeenAt = handClock();

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int button = buttonCode(mouse->button());
        m_inDoubleClick = false;
        m_pressedButtons |= button;
        if (!m_view->hasFocus())
            m_view->setFocus(Qt::MouseFocusReason);
        // A press on a row a repaint has just put under the pointer, or
        // left there since, was aimed at the row that stood there before:
        // it opens no one, and her choice (whom Enter opens) stays hers.
        if (overRows) {
            // Comes before the test below: a pointer that has truly moved to another row clears
            // the stale mark, and the press then counts unless the repaint is more recent than a
            // double-click's interval.
            notePointer(global);
            m_pressUnseen = m_placeStale
                || (m_placeChangedAt >= 0 && handClock() - m_placeChangedAt < QApplication::doubleClickInterval());
            // One press uses up the mark, so a second deliberate press on the same spot is
            // accepted once the interval has passed.
            m_placeStale = false;
        } else {
            m_pressUnseen = false;
        }
        // The patient she pressed on, whatever row a repaint gives him
        // before the double-click's second press.
        m_pressedKey = mouse->button() == Qt::LeftButton ? rowKey(m_mouseRow) : QString();
        m_pressedLeft = mouse->button() == Qt::LeftButton ? m_mouseLeft : -1;
        emit MouseDown(button, shift, x, y);
        if (mouse->button() == Qt::LeftButton && m_mouseRow >= 1 && m_mouseCol >= 0 && !m_pressUnseen) {
            // A press in a fixed column chooses the row but keeps the current column. The header
            // chooses nothing. MouseDown has gone out before, so its handlers still see the old
            // current cell.
            const int col = m_mouseCol >= FixedCols() ? m_mouseCol : m_col;
            moveTo(m_mouseRow, col, true);
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        const int button = buttonCode(mouse->button());
        m_pressedButtons |= button;
        // Qt sends press, release, double-click, release. This mark keeps the second release from
        // sending another Click, so the form gets Click once and then DblClick.
        m_inDoubleClick = true;
        if (mouse->button() != Qt::LeftButton)
            return true;
        // A row that left the list, where it stood: it says so and opens
        // no one.
        if (m_pressedLeft >= 0 && m_pressedLeft < m_model->leftCount()) {
            tellLeft(m_pressedLeft);
            return true;
        }
        // Its first press came at a row a repaint had just put under the
        // pointer: it opens no one, and her choice stays as it was.
        if (m_pressUnseen)
            return true;
        if (!m_pressedKey.isEmpty()) {
            // A keyed list acts on the row pressed, by its key: a repaint
            // between the two presses may have moved it, or another row
            // under the pointer. Gone from the list, it opens nothing.
            const int row = rowOfKey(m_pressedKey, m_mouseRow);
            if (row < 0) {
                const int left = leftIndexOfKey(m_pressedKey);
                if (left >= 0)
                    tellLeft(left);
                else
                    clearChoice();
                return true;
            }
            moveTo(row, m_col, true);
        }
        emit DblClick();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const int button = buttonCode(mouse->button());
        m_pressedButtons &= ~button;
        emit MouseUp(button, shift, x, y);
        if (mouse->button() == Qt::LeftButton && !m_inDoubleClick)
            emit Click();
        m_inDoubleClick = false;
        return true;
    }
    case QEvent::MouseMove:
        // Names the row a move has just brought the pointer into, and is -1 for a move within the
        // same place or over the header.
        m_enteredRow = overRows && notePointer(global) ? m_mouseRow : -1;
        emit MouseMove(buttonCode(mouse->buttons()), shift, x, y);
        return true;
    default:
        return false;
    }
}

// Handles a key in a fixed order: the form's cancel button, a chosen row that left, KeyDown, then
// the grid's own moves, and last KeyPress for keys that carry text. Returning false leaves the key
// to the view.
bool FlexGrid::handleKey(QEvent *event)
{
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key() == Qt::Key_Enter ? int(Qt::Key_Return) : keyEvent->key();
    const int shift = shiftCode(keyEvent->modifiers());
    if (event->type() == QEvent::KeyRelease) {
        emit KeyUp(key, shift);
        return true;
    }
    // Escape belongs to the form's cancel button where it names one, as it
    // does wherever the focus is: the list closes from its grid as from its
    // buttons. The grid sees the key only on a form without one.
    if (key == Qt::Key_Escape && shift == 0) {
        if (auto *form = qobject_cast<Form *>(window()); form && form->pressCancelButton())
            return true;
    }
    // Enter on her row, which left the list while it held still: it says
    // so and opens no one.
    if (key == Qt::Key_Return && m_noChoice && !m_chosenLeftKey.isEmpty()) {
        const int left = leftIndexOfKey(m_chosenLeftKey);
        if (left >= 0) {
            tellLeft(left);
            return true;
        }
    }
    emit KeyDown(key, shift);
    // A key that is 0 once KeyDown has been answered goes no further: no move and no KeyPress
    // follow.
    if (key == 0)
        return true;
    // An Escape nothing of the grid's took does what it does elsewhere in
    // the window: it goes on to the controls around the grid and the window
    // itself, which ask over typed work or leave.
    if (key == Qt::Key_Escape && shift == 0) {
        if (QWidget *around = parentWidget()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(around, &escape);
        }
        return true;
    }

    // Up and down the rows as shown, passing over rows that left.
    const int allRows = m_model->rowCount();
    // A step as long as the whole list, up or down, is cut at the ends and so finds the first and
    // the last row that can be chosen.
    const int firstRow = rowStepped(m_row, -allRows), lastRow = rowStepped(m_row, allRows);
    const int firstCol = FixedCols(), lastCol = Cols() - 1;
    // The rows that fit in the view by the default height: 400 pixels and rows of 20 make a page
    // of 20. Both lower bounds of 1 guard against a division by zero and a page that does not
    // move.
    const int page = qMax(1, m_view->viewport()->height() / qMax(1, m_view->verticalHeader()->defaultSectionSize()));
    const bool ctrl = keyEvent->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        moveTo(rowStepped(m_row, -1), m_col, true);
        return true;
    case Qt::Key_Down:
        moveTo(rowStepped(m_row, 1), m_col, true);
        return true;
    case Qt::Key_Left:
        moveTo(m_row, qMax(firstCol, m_col - 1), true);
        return true;
    case Qt::Key_Right:
        moveTo(m_row, qMin(lastCol, m_col + 1), true);
        return true;
    case Qt::Key_Home:
        moveTo(ctrl ? firstRow : m_row, firstCol, true);
        return true;
    case Qt::Key_End:
        moveTo(ctrl ? lastRow : m_row, lastCol, true);
        return true;
    case Qt::Key_PageUp:
        moveTo(rowStepped(m_row, -page), m_col, true);
        return true;
    case Qt::Key_PageDown:
        moveTo(rowStepped(m_row, page), m_col, true);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false; // focus moves on, as in any form
    default:
        break;
    }
    // Enter on a keyed list acts on her row: with none chosen, on nothing.
    if (key == Qt::Key_Return && m_noChoice && isKeyed())
        return true;
    const QString text = keyEvent->text();
    if (!text.isEmpty()) {
        // The first character's code is sent, taken from the event's text, so it respects shift
        // and the keyboard layout where the key number would not.
        int ascii = text.at(0).unicode();
        emit KeyPress(ascii);
    }
    return true;
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The fixed columns are tested for null because the filter is already installed on the view
    // while the constructor has yet to make them.
    if (watched == m_view->viewport() || watched == m_view->horizontalHeader()->viewport()
        || (m_frozen
            && (watched == m_frozen->overlay()->viewport()
                || watched == m_frozen->overlay()->horizontalHeader()->viewport()))) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return handleMouse(widget, event);
        case QEvent::Enter:
        case QEvent::Leave:
            // Her hand came to the rows, or left them: the list holds
            // still for a moment after.
            m_handSeenAt = handClock();
            break;
        case QEvent::Resize:
            if (watched == m_view->viewport()) {
                // The fit shares out the viewport's width, so a new size calls for a new laying.
                // The header's own resize is left out, as the widths are measured against the
                // viewport.
                m_fit->relay();
                layColumns();
            }
            break;
        case QEvent::Paint:
            layColumns();
            break;
        default:
            break;
        }
    } else if (watched == m_view) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            // Her window came forward again (a workspace over it closed):
            // the list she left is where her hand goes first.
            m_cameBackAt = handClock();
            break;
        case QEvent::Hide:
            // A list put away (its window closed) is shown afresh next
            // time: no row was moved under a pointer resting on it.
            m_pointerKnown = false;
            m_placeStale = false;
            m_placeChangedAt = -1;
            // This mark, unlike -1, makes handOnList answer no even with the pointer resting over
            // the list. The next mouse event over the rows replaces it.
            m_handSeenAt = kShownAfresh;
            m_cameBackAt = -1;
            dropHold();
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return handleKey(event);
        case QEvent::FocusIn:
            emit GotFocus();
            break;
        case QEvent::FocusOut:
            emit LostFocus();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------- holding still

/// The rows a repaint found on the screen, top to bottom: each row's key
/// and its cells (shared, not copied), to show again where it stood should
/// it leave the answer.
struct FlexGrid::Shown
{
    struct Row
    {
        QString key;
        QVector<Cell> cells;
    };
    QVector<Row> rows;
};

namespace {
// Milliseconds added to the clock by tests, shared by all grids, so that waiting times can pass
// without waiting.
qint64 &handClockAhead()
{
    static qint64 ahead = 0;
    return ahead;
}
} // namespace

qint64 FlexGrid::handClock()
{
    // Started at the first call and shared by all grids. It counts steadily and does not follow
    // changes of the system time.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0 or below: -1 stands for "never" in the moments kept.
    return clock.elapsed() + handClockAhead() + 1;
}

void FlexGrid::advanceHandClockForTests(qint64 ms)
{
    handClockAhead() += ms;
}

// Tells whether the rows should hold still in the next repaint: the pointer is over them, another
// window is active, or the hand or the window was here less than kHoldMs ago.
bool FlexGrid::handOnList() const
{
    const qint64 now = handClock();
    if (m_handSeenAt == kShownAfresh)
        return false;
    if (isVisible() && (m_view->viewport()->underMouse() || m_frozen->overlay()->viewport()->underMouse()))
        return true;
    // She works in another window (the patient's workspace over the list,
    // closing as the list is read again): what she left here is what she
    // comes back to.
    if (isVisible() && !isActiveWindow())
        return true;
    // A moment of -1 means it never happened and does not count.
    const auto within = [now](qint64 at) { return at >= 0 && now - at < kHoldMs; };
    return within(m_handSeenAt) || within(m_cameBackAt);
}

bool FlexGrid::holdingStill() const
{
    return m_holding;
}

// Puts held rows into their proper order once the user is away, and tells whether it did. It is
// called by the timer and simply tries again at the next tick while the hand is on the list.
bool FlexGrid::settleIfAway()
{
    if (!m_holding) {
        m_settleTimer->stop();
        return false;
    }
    if (handOnList())
        return false;
    // A paint of the same rows in the paint's own order: her choice kept by
    // its key, and where it stood on the screen where it can.
    KeptChoice settled(*this, m_rowKey);
    // The work is done at both ends of this object: making it notes the choice and drops the hold,
    // and its end on return puts the choice and scroll place back without holding again.
    settled.asked();
    return true;
}

// The keys of the rows that left, from top to bottom as shown and not in the order they are
// stored.
QStringList FlexGrid::leftRows() const
{
    QStringList keys;
    const int count = m_model->rowCount();
    for (int place = 0; place < count; ++place) {
        const int row = rowAtPlace(place);
        if (row >= Rows())
            keys << m_model->leftRow(row - Rows()).key;
    }
    return keys;
}

// Builds the sentence from the name columns of the row that left, skipping blank ones and joining
// the rest with a comma. Without a name it speaks of "this line".
QString FlexGrid::leftRowWords(int leftIndex) const
{
    QStringList name;
    if (leftIndex >= 0 && leftIndex < m_model->leftCount()) {
        const QVector<Cell> &cells = m_model->leftRow(leftIndex).cells;
        for (const int col : m_nameCols) {
            const QString part = col >= 0 && col < cells.size() ? cells[col].shown().trimmed() : QString();
            if (!part.isEmpty())
                name << part;
        }
    }
    if (name.isEmpty())
        return QStringLiteral("This line is no longer on this list.");
    return QStringLiteral("%1 is no longer on this list.").arg(name.join(QStringLiteral(", ")));
}

void FlexGrid::tellLeft(int leftIndex)
{
    // Said where she looks, over the row, without a box to answer: nothing
    // opens, and her choice stays where it was.
    const QString words = leftRowWords(leftIndex);
    m_leftTold = words;
    // Rows that left follow the live ones in the model: with 4 grid rows the first of them is
    // model row 3.
    const int modelRow = Rows() - 1 + leftIndex;
    QPoint at = m_view->viewport()->mapToGlobal(QPoint(m_view->columnViewportPosition(FixedCols()),
                                                       m_view->rowViewportPosition(modelRow)));
    QToolTip::showText(at, words, m_view->viewport());
    emit LeftRowActed(words);
}

int FlexGrid::leftIndexOfKey(const QString &key) const
{
    if (key.isEmpty())
        return -1;
    for (int left = 0; left < m_model->leftCount(); ++left) {
        if (m_model->leftRow(left).key == key)
            return left;
    }
    return -1;
}

// Where a row stands on the screen, counted from 0 at the top of the list. It differs from row - 1
// only while rows are held. The header has no place and gives -1.
int FlexGrid::placeOf(int row) const
{
    if (row < 1 || row >= Rows())
        return -1;
    return m_view->verticalHeader()->visualIndex(row - 1);
}

// The reverse of placeOf. The answer can be Rows() or more, which means a row that left;
// subtracting Rows() gives its index among them.
int FlexGrid::rowAtPlace(int place) const
{
    const int modelRow = m_view->verticalHeader()->logicalIndex(place);
    return modelRow < 0 ? -1 : modelRow + 1;
}

int FlexGrid::rowStepped(int row, int steps) const
{
    const int count = m_model->rowCount();
    if (count <= 0)
        return row;
    const int from = qMax(0, placeOf(row));
    // The step is taken by place, so it follows what is seen. Should a row that left stand there,
    // the search goes on in the same direction and then back: from place 0 over a shut place 1,
    // one step down lands on place 2.
    const int target = qBound(0, from + steps, count - 1);
    const int towards = steps >= 0 ? 1 : -1;
    for (int pass = 0; pass < 2; ++pass) {
        const int step = pass == 0 ? towards : -towards;
        for (int place = target; place >= 0 && place < count; place += step) {
            const int found = rowAtPlace(place);
            if (found >= 1 && found < Rows())
                return found;
        }
    }
    return row;
}

// Copies the list as it looks now. Rows that already left are taken along, so they keep their
// places through a second repaint.
std::unique_ptr<FlexGrid::Shown> FlexGrid::shownRows() const
{
    auto shown = std::make_unique<Shown>();
    const int count = m_model->rowCount();
    shown->rows.reserve(count);
    for (int place = 0; place < count; ++place) {
        const int row = rowAtPlace(place);
        if (row >= Rows()) {
            const auto &left = m_model->leftRow(row - Rows());
            shown->rows.push_back({left.key, left.cells});
        } else if (row >= 1) {
            shown->rows.push_back({rowKey(row), m_model->gridRow(row)});
        }
    }
    return shown;
}

void FlexGrid::showInOrder(const QVector<int> &rows)
{
    // Both views must be arranged alike, or the fixed columns would stand beside other rows than
    // their own.
    for (QHeaderView *header : {m_view->verticalHeader(), m_frozen->overlay()->verticalHeader()}) {
        for (int place = 0; place < rows.size(); ++place) {
            // Filling the places from the top never disturbs those already filled, as each section
            // still to come stands at its place or below. For the order 2, 0, 1 a single move of
            // row 2 to the top is enough.
            const int at = header->visualIndex(rows[place]);
            if (at >= 0 && at != place)
                header->moveSection(at, place);
        }
    }
}

void FlexGrid::dropHold()
{
    if (!m_holding && m_model->leftCount() == 0)
        return;
    // The rows that left go first, so the plain order below counts only live rows.
    m_model->clearLeftRows();
    QVector<int> inOrder(m_model->rowCount());
    std::iota(inOrder.begin(), inOrder.end(), 0);
    showInOrder(inOrder);
    holdDropped();
}

// Clears only the grid's own notes of the hold. resetCells calls it too, after the model has
// dropped the rows that left by itself.
void FlexGrid::holdDropped()
{
    m_holding = false;
    m_chosenLeftKey.clear();
    m_settleTimer->stop();
}

// Arranges the fresh rows as they stood in `before`. Seen A, B, C and now C, A, D: A is model row
// 1, B has left, C is 0 and D is 2, so the order starts as 1, mark, 0, 2. B becomes model row 3
// and the final order is 1, 3, 0, 2.
void FlexGrid::holdRows(const Shown &before)
{
    const int rows = Rows();
    QHash<QString, QList<int>> rowsOfKey;
    for (int row = 1; row < rows; ++row) {
        const QString key = rowKey(row);
        if (!key.isEmpty())
            rowsOfKey[key].append(row);
    }
    // The rows she saw, where she saw them; a row whose key left stays
    // there, shut; the rows new to her after them, in the paint's order.
    QVector<bool> placed(rows, false);
    QVector<int> order;
    order.reserve(before.rows.size() + rows);
    QVector<FlexGridModel::LeftRow> left;
    constexpr int leftMark = -1;
    QVector<int> leftAt;
    for (const Shown::Row &seen : before.rows) {
        // A row without a key cannot be found again; its successor is added at the end like a new
        // one.
        if (seen.key.isEmpty())
            continue;
        const auto found = rowsOfKey.find(seen.key);
        if (found == rowsOfKey.end()) {
            leftAt << int(order.size());
            order << leftMark;
            QVector<Cell> cells = seen.cells;
            cells.resize(Cols());
            left.push_back({seen.key, std::move(cells)});
        } else if (!found->isEmpty()) {
            // Rows that share a key are matched in turn, the first seen with the first now. When
            // fewer remain than were seen, the extra ones are simply not shown, since their key
            // has not left.
            const int row = found->takeFirst();
            placed[row] = true;
            order << row - 1;
        }
    }
    for (int row = 1; row < rows; ++row) {
        if (!placed[row])
            order << row - 1;
    }
    // If nothing left and the rows already stand where they were, there is nothing to hold and no
    // timer is started.
    bool inOrder = left.isEmpty();
    for (int place = 0; inOrder && place < order.size(); ++place)
        inOrder = order[place] == place;
    if (inOrder)
        return;
    // The marks are replaced by the model rows that setLeftRows is about to hand out, starting
    // right after the live rows.
    for (int n = 0; n < leftAt.size(); ++n)
        order[leftAt[n]] = rows - 1 + n;
    // The rows must be in the model before the order is set, as the headers can only move sections
    // they have.
    m_model->setLeftRows(std::move(left));
    showInOrder(order);
    m_holding = true;
    m_settleTimer->start();
}

// ---------------------------------------------------------- KeptChoice

KeptChoice::KeptChoice(FlexGrid &grid, FlexGrid::RowKey key) : m_grid(&grid)
{
    // Comes first, because all the keys read below are made by this function. The rest of the
    // constructor only reads, until dropHold at the end changes the places it has read.
    grid.setRowKey(std::move(key));
    m_keyAtPointer = grid.keyAtPointer();
    m_row = grid.Row();
    // Her row, or her row that left while the list held still.
    m_key = grid.chosenRow() >= 0 ? grid.rowKey(m_row) : grid.m_chosenLeftKey;
    m_hadChoice = grid.chosenRow() >= 0 || !m_key.isEmpty();
    QScrollBar *places = grid.m_view->verticalScrollBar();
    m_topPlace = places->value();
    const int topRow = grid.rowAtPlace(m_topPlace);
    // The row at the top may be one that left; it then gives its stored key. The plain row number
    // is kept as well, for a list where the key is not found again.
    m_topKey = topRow >= grid.Rows() ? grid.m_model->leftRow(topRow - grid.Rows()).key : grid.rowKey(topRow);
    m_top = grid.TopRow();
    int herPlace = grid.chosenRow() >= 0 ? grid.placeOf(m_row) : -1;
    if (herPlace < 0 && !m_key.isEmpty()) {
        const int left = grid.leftIndexOfKey(m_key);
        if (left >= 0)
            herPlace = grid.m_view->verticalHeader()->visualIndex(grid.Rows() - 1 + left);
    }
    // The distance from the top is kept only when the chosen row is wholly in view. At place 7
    // with place 4 on top it is 3, and restore brings the row back 3 places below the top.
    if (m_hadChoice && herPlace >= m_topPlace) {
        const int modelRow = grid.m_view->verticalHeader()->logicalIndex(herPlace);
        const int top = grid.m_view->rowViewportPosition(modelRow);
        if (top >= 0 && top + grid.m_view->rowHeight(modelRow) <= grid.m_view->viewport()->height())
            m_offset = herPlace - m_topPlace;
    }
    // Her hand on the list: what it shows now is what the paint keeps in
    // place.
    if (grid.handOnList())
        m_shown = grid.shownRows();
    // Last of all, after the held rows are copied: the paint that follows then writes into rows
    // standing in their plain order.
    grid.dropHold();
}

KeptChoice::~KeptChoice()
{
    if (!m_grid)
        return;
    // Rows are held only when the list was in use at the start and the repaint was neither a new
    // question nor asked for. This comes before restore, which looks up places that the hold
    // changes.
    if (m_shown && !m_anew && !m_asked)
        m_grid->holdRows(*m_shown);
    restore(*m_grid);
    // Comes after the scroll place is back, since only then is it known which row lies under the
    // pointer.
    m_grid->rowsRepainted(m_keyAtPointer);
}

void KeptChoice::restore(FlexGrid &grid)
{
    if (m_anew) {
        // Her new question starts on the row its paint chose.
        if (grid.chosenRow() < 0)
            grid.setRow(grid.Row());
        return;
    }
    if (m_hadChoice && m_key.isEmpty())
        return; // nothing of hers was listed: the paint's own row stands
    const int row = m_hadChoice ? grid.rowOfKey(m_key, m_row) : -1;
    const auto placeTop = [&](int herPlace) {
        // Two ways to find the top. With a kept distance the chosen row decides: place 9 and
        // distance 3 put place 6 on top. Otherwise the row that was on top is looked up by its
        // key, among the live rows and then among those that left, and failing that the old place
        // is used within the list's bounds.
        if (herPlace >= 0 && m_offset >= 0) {
            grid.setTopPlace(qMax(0, herPlace - m_offset));
            return;
        }
        const int count = grid.m_model->rowCount();
        int top = grid.rowOfKey(m_topKey, m_top);
        int place = top >= 1 ? grid.placeOf(top) : -1;
        if (place < 0) {
            const int left = grid.leftIndexOfKey(m_topKey);
            place = left >= 0 ? grid.m_view->verticalHeader()->visualIndex(grid.Rows() - 1 + left) : qBound(0, m_topPlace, qMax(0, count - 1));
        }
        grid.setTopPlace(place);
    };
    if (row < 0) {
        // Her row is gone (or she had none): nothing is chosen, and the
        // grid's walk starts again where her row stood. Shown still, shut,
        // it stays hers to be told of at Enter.
        grid.clearChoice();
        // Set directly so that no cell signals are sent for a row nobody chose. The bound keeps it
        // at row 1 or below, never the header.
        grid.m_row = grid.m_rowSel = qBound(1, m_row, qMax(1, grid.Rows() - 1));
        const int left = grid.leftIndexOfKey(m_key);
        if (left >= 0)
            grid.m_chosenLeftKey = m_key;
        placeTop(left >= 0 ? grid.m_view->verticalHeader()->visualIndex(grid.Rows() - 1 + left) : -1);
        return;
    }
    // The highlight's columns stay as the paint laid them.
    const int colSel = grid.ColSel();
    // setRow shrinks the selection to one cell when it moves, so the selected column was read
    // before it and is put back after it.
    grid.setRow(row);
    grid.setRowSel(row);
    grid.setColSel(colSel);
    placeTop(grid.placeOf(row));
}

void FlexGrid::changeEvent(QEvent *event)
{
    // Back in her window (a workspace over it closed): what she saw before
    // she left is where her hand goes first.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_cameBackAt = handClock();
    // Only a grid without a default height set by the form follows the font; a height that was set
    // stays.
    if (event->type() == QEvent::FontChange && m_defaultRowHeight < 0)
        m_view->verticalHeader()->setDefaultSectionSize(defaultRowHeightPixels());
    // Widths measured with the old font or style no longer hold, so the fit is told before the
    // next laying.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_fit->fontsChanged();
    QWidget::changeEvent(event);
}

} // namespace ui
