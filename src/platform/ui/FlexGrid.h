#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class QTableView;
class QTimer;

namespace db {
class Recordset;
}

namespace ui {

class ColumnFit;
class FlexGridModel;
class FrozenColumns;

/// Cell and column alignments as the forms set them.
enum FlexAlignment : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9, ///< text left, numbers right
};

/// Whether setting a cell property from code touches the current cell only
/// or every cell of the selected range.
enum FlexFillStyle : int { flexFillSingle = 0, flexFillRepeat = 1 };

/// Mouse buttons and shift state of the MouseDown/MouseMove/MouseUp events.
enum MouseButtonCode : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftCode : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

/// The grid of the station's lists and entry forms: cells addressed by row
/// and column, row 0 the header row (kept on screen while the rows scroll)
/// and column 0 the fixed marker column, both ordinary cells for reading and
/// writing. Sizes are in twips.
///
/// Naming: a property keeps its established name as the getter and gets a
/// "set" setter (`Rows()` / `setRows(n)`, `TextMatrix(r, c)` /
/// `setTextMatrix(r, c, text)`); events are signals named after the events
/// (`Click`, `DblClick`, `EnterCell`, ...).
///
/// Events follow the established order: setting `Row` or `Col` from code to
/// another cell raises `LeaveCell` (with the old cell still current), then
/// `EnterCell` and `RowColChange`; a click on a cell raises `MouseDown`,
/// the cell change, `MouseUp` and `Click`; `Click` and `DblClick` come only
/// from the user. Keys raise `KeyDown` (the handler may set the key to 0 to
/// swallow it), then the grid's own navigation, then `KeyPress` for typed
/// characters (13 for Enter).
///
/// Indexes out of range are ignored by setters and read as empty text, so a
/// late handler never takes the grid down.
class FlexGrid : public QWidget
{
    Q_OBJECT

public:
    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Size. There is always the header row; Rows - 1 is the last row.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return 1; }
    /// Columns from the left drawn in the fixed colour and not selectable,
    /// as the header row is: the row captions of a table. 1 by default.
    /// While the other columns scroll sideways they stay in view.
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);

    // Text.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    /// Text of the current cell; setting it fills the selection when
    /// FillStyle is flexFillRepeat.
    QString Text() const;
    void setText(const QString &text);

    // Current cell and selection.
    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);
    /// Selects whole rows (the station's lists) instead of single cells.
    bool RowSelection() const { return m_rowSelection; }
    void setRowSelection(bool wholeRows);
    FlexFillStyle FillStyle() const { return m_fillStyle; }
    void setFillStyle(FlexFillStyle style) { m_fillStyle = style; }
    QColor BackColorSel() const;
    void setBackColorSel(const QColor &color);
    void setBackColorSel(qint64 colorNumber);
    QColor ForeColorSel() const;
    void setForeColorSel(const QColor &color);
    void setForeColorSel(qint64 colorNumber);

    // Scrolling.
    int TopRow() const;
    void setTopRow(int row);
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    /// Scrolls as little as needed to show a cell. Setting Row or Col from
    /// code does not scroll (as the forms expect); the keyboard and the
    /// mouse do.
    void ensureVisible(int row, int col);

    // Geometry, in twips. A column 0 or 1 twip wide is hidden.
    int RowHeight(int row) const;
    /// Sets one row's height, or every row's with row -1.
    void setRowHeight(int row, int twips);
    /// No row is drawn lower than this (twips; 0 = no minimum).
    int RowHeightMin() const { return m_rowHeightMin; }
    void setRowHeightMin(int twips);
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    /// Left edge of a column / top edge of a row, in twips from the grid's
    /// own left / top edge, as the grid shows them now.
    int ColPos(int col) const;
    int RowPos(int row) const;
    /// Position of a cell in pixels relative to the grid (empty when hidden
    /// or scrolled out of view).
    QRect cellRect(int row, int col) const;
    /// The current cell's position in twips relative to the grid.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // Layout by format string: columns separated by '|', each caption
    // optionally led by '<' (left), '^' (centre) or '>' (right); widths follow
    // the captions (blanks included). A part after ';' captions column 0.
    QString FormatString() const { return m_formatString; }
    void setFormatString(const QString &format);

    // Alignment.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    int CellAlignment() const { return CellAlignment(m_row, m_col); }
    int CellAlignment(int row, int col) const;
    void setCellAlignment(int alignment);
    void setCellAlignment(int row, int col, int alignment);

    // Cell appearance: the current cell (or the selection with
    // flexFillRepeat), or a cell given by row and column. Colour numbers
    // are the hospital's BGR values (see Convert.h).
    QColor CellBackColor() const { return CellBackColor(m_row, m_col); }
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(const QColor &color);
    void setCellBackColor(qint64 colorNumber);
    void setCellBackColor(int row, int col, const QColor &color);
    void setCellBackColor(int row, int col, qint64 colorNumber);
    /// A value the form keeps with a cell, never shown (a row's state whose
    /// colour is only its view). It travels with the cell when rows move
    /// and is gone when the cell's format is cleared.
    QVariant CellData(int row, int col) const;
    void setCellData(int row, int col, const QVariant &value);
    QColor CellForeColor() const { return CellForeColor(m_row, m_col); }
    QColor CellForeColor(int row, int col) const;
    void setCellForeColor(const QColor &color);
    void setCellForeColor(qint64 colorNumber);
    void setCellForeColor(int row, int col, const QColor &color);
    void setCellForeColor(int row, int col, qint64 colorNumber);
    /// Colours the cells firstCol..lastCol of a row at once, as a list colours
    /// a whole line; the cells without a look of their own share one, so a
    /// list of thousands of lines keeps one look per line, not per cell.
    void setRowColors(int row, int firstCol, int lastCol, const QColor &fore, const QColor &back);
    QString CellFontName(int row, int col) const;
    void setCellFontName(const QString &name);
    void setCellFontName(int row, int col, const QString &name);
    double CellFontSize(int row, int col) const;
    void setCellFontSize(double points);
    void setCellFontSize(int row, int col, double points);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(bool bold);
    void setCellFontBold(int row, int col, bool bold);
    QPixmap CellPicture(int row, int col) const;
    void setCellPicture(const QPixmap &picture);
    void setCellPicture(int row, int col, const QPixmap &picture);
    void setCellToolTip(int row, int col, const QString &text);

    // Whole-grid colours.
    void setBackColor(const QColor &color);
    void setBackColor(qint64 colorNumber);
    void setForeColor(const QColor &color);
    void setForeColor(qint64 colorNumber);
    void setBackColorFixed(const QColor &color);
    void setBackColorFixed(qint64 colorNumber);
    void setBackColorBkg(const QColor &color);
    void setBackColorBkg(qint64 colorNumber);
    void setToolTipText(const QString &text);

    // Rows.
    /// Empties every cell (text and formatting), the header included; rows,
    /// columns and widths stay.
    void Clear();
    /// Adds a row whose cells, from column 0, are the tab-separated parts of
    /// `item`; at the end, or before row `index`.
    void AddItem(const QString &item, int index = -1);
    /// Removes a row. The grid keeps at least one data row: removing the
    /// only one blanks it instead.
    void RemoveItem(int row);
    /// Blanks the cells of a row from `firstCol` to `lastCol` (-1: last).
    void blankRow(int row, int firstCol = 0, int lastCol = -1);

    /// A column as a list lays it out: the caption its header row shows
    /// (UTF-8) and its width in twips, the least it takes (0 hides it).
    struct Column
    {
        const char *caption;
        int width;
    };
    /// Gives the columns from `firstCol` on their captions and widths, one
    /// entry a column, as a list lays itself out afresh (after Clear(), or
    /// after setDataSource() wrote the field names over its captions); the
    /// number of columns stays as it is.
    void setColumns(std::span<const Column> columns, int firstCol = 0);
    void setColumns(std::initializer_list<Column> columns, int firstCol = 0)
    {
        setColumns(std::span<const Column>(columns.begin(), columns.size()), firstCol);
    }

    /// Columns that show their texts whole and use the room the grid is
    /// given: none narrower than the width set (ColWidth), its caption and
    /// its widest cell (a column grown for its texts up to
    /// maxColumnPixels(), and for a text longer than that no further than
    /// the room the other columns leave it), and the room left over shared among the columns of cells
    /// in proportion to the widths set, the last taking the rest. A cell
    /// whose text its column so held cuts shows the whole text as its tip.
    /// The widths set stay what ColWidth answers; hidden columns stay
    /// hidden; cellRect, ColPos and the other positions answer the columns
    /// as laid. On by default; off, the columns are exactly as set.
    bool FitColumnsToWidth() const { return m_fitColumns; }
    void setFitColumnsToWidth(bool fit);
    /// The widest a fitted column grows for its texts (pixels); a column at
    /// this width may cut a long text, as one set wider by the form may not.
    int maxColumnPixels() const;
    /// Whether the columns as laid hold `col` narrower than its widest text
    /// or its caption (its cells then tip their whole texts).
    bool columnHeldShort(int col) const;
    /// The width the grid needs to show every shown column whole, as wide
    /// as set, as its caption and as its widest cell however long, beside
    /// its vertical scroll bar and within its frame: a form gives a grid of
    /// a few long texts this much room where none of them may be cut.
    int widthForTexts() const;

    /// Drawing off while a form fills the grid, on to paint it once. Cell
    /// changes made meanwhile are announced once, when drawing resumes.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);

    /// Row and column under the pointer at the last mouse event (-1 when
    /// the pointer was beyond the cells).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    /// The row whose place on the screen the pointer moved into with the
    /// last mouse move: -1 when the move stayed within the place of the row
    /// it stood in before (a row a repaint or a scroll moved under the still
    /// pointer is not there by her doing), or went beyond the rows. A list
    /// whose highlight follows the pointer chooses this row, never
    /// MouseRow().
    int enteredRow() const { return m_enteredRow; }
    /// Whether the press under way came at a row a keyed repaint had just
    /// put under the pointer: within a double-click's time of that repaint,
    /// or before the pointer left that row's place (a tremor shorter than a
    /// drag's start does not leave it). The press opens no one and chooses
    /// no one: no DblClick follows it, a form's pop-up for the row waits
    /// for her next press, and Enter still opens the row she chose.
    bool pressUnseen() const { return m_pressUnseen; }

    /// Fills the grid with a recordset: columns 1..n in field order, one row
    /// per record, row 0 showing the field names where no caption was set.
    /// The rows stay after the recordset is gone; an empty result leaves
    /// the header and one empty row. Widths already set are kept.
    void setDataSource(const db::Recordset &records);

    /// What makes a row the row it is (the admission, the request number,
    /// the charge line): its key, read from its cells. A grid painted anew
    /// keeps the nurse's choice by this key, never by its position (see
    /// KeptChoice).
    using RowKey = std::function<QString(const FlexGrid &grid, int row)>;
    /// The key of a row's cells, each trimmed, joined by tabs.
    static RowKey keyColumns(std::initializer_list<int> cols);
    /// Makes the list keyed: a double-click acts on the row pressed, by
    /// its key, and Enter is not passed on while no row is chosen.
    void setRowKey(RowKey key) { m_rowKey = std::move(key); }
    bool isKeyed() const { return bool(m_rowKey); }
    /// A row's key ("" for a row without one, or on a grid without a key).
    QString rowKey(int row) const;
    /// The row holding `key` (-1 when no row does, or `key` is empty).
    int rowOfKey(const QString &key, int nearRow = -1) const;
    /// The row the nurse chose: -1 when nothing is chosen (her row went
    /// from the list with a repaint). Enter, a double-click, a menu or a
    /// function key acts on this row, never on Row(), which always names
    /// a cell for the grid's own walk.
    int chosenRow() const { return m_noChoice ? -1 : m_row; }
    /// Nothing chosen and nothing highlighted, until a key, a click or
    /// setRow chooses a row again.
    void clearChoice();

    // A list holds still under her hand. While the pointer is over its
    // rows, or was within the last kHoldMs, or she came back to its window
    // within kHoldMs, a keyed repaint (KeptChoice) moves no row on the
    // screen: a row whose key left the answer stays in its place, greyed
    // and shut (it is no row of the grid: Rows(), TextMatrix and the
    // window's own records know only the rows painted), and a row that
    // arrived is shown after the others. The rows keep the paint's order
    // underneath (row numbers are the paint's), shown in the order she
    // saw; the list takes the paint's order on the screen once she has
    // been away from it for kHoldMs, or at a paint she asked for
    // (KeptChoice::asked()).

    /// How long her hand, or her coming back to the window, holds the list.
    static constexpr qint64 kHoldMs = 3000;
    /// Whether a repaint now would be held (her hand is on the list).
    bool handOnList() const;
    /// Whether rows are shown out of the paint's order, or rows that left
    /// are shown: the list waits for her to be away from it.
    bool holdingStill() const;
    /// Lays the rows in the paint's order when she is away from the list
    /// (the grid asks this itself every half second while it holds still);
    /// answers whether it did.
    bool settleIfAway();
    /// The rows shown that left the list, top to bottom (their key cells,
    /// as the row key reads them).
    QStringList leftRows() const;
    /// The cells whose texts name a row that left, in what a double-click
    /// or Enter on it says ("FAIRCHILD, ANNE is no longer on this list.");
    /// without them it says "This line is no longer on this list."
    void setRowNameColumns(std::initializer_list<int> cols) { m_nameCols = QVector<int>(cols); }
    /// What a double-click or Enter on a row that left says.
    QString leftRowWords(int leftIndex) const;
    /// What the list last said of a row that left ("" before it said any).
    QString leftTold() const { return m_leftTold; }
    /// The program's clock for the hand's moments, in milliseconds; tests
    /// step it forward rather than sleep.
    static qint64 handClock();
    static void advanceHandClockForTests(qint64 ms);

    /// The item view underneath, for tests and layout.
    QTableView *view() const { return m_view; }
    /// The widget that shows `row` (the header for row 0) and the point of
    /// the middle of a cell in it, for driving the grid with real input.
    QWidget *inputWidget(int row) const;
    QPoint cellPoint(int row, int col) const;

signals:
    void Click();
    void DblClick();
    void EnterCell();
    void LeaveCell();
    void RowColChange();
    void SelChange();
    void Scroll();
    void KeyDown(int &key, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &key, int shift);
    void MouseDown(int button, int shift, int x, int y);
    void MouseMove(int button, int shift, int x, int y);
    void MouseUp(int button, int shift, int x, int y);
    void GotFocus();
    void LostFocus();
    /// A double-click or Enter on a row that left the list: it opened no
    /// one, and says so over the row in these words.
    void LeftRowActed(const QString &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool validCell(int row, int col) const;
    void moveTo(int row, int col, bool scroll);
    void applySelection();
    void applyColumnWidth(int col);
    void layColumns() const;
    int widestCellPixels(int col) const;
    /// Whether the cell's text is cut by a column held short.
    bool cutsText(int row, int col) const;
    int captionPixels(int col) const;
    void cellTextChanged(int row, int col, const QString &before);
    void applyRowHeight(int row);
    int defaultRowHeightPixels() const;
    template <class Fn> void forCurrentCells(Fn fn);
    bool handleMouse(QWidget *source, QEvent *event);
    bool handleKey(QEvent *event);
    void locateMouse(QWidget *source, const QPoint &pos);
    /// Notes the pointer over the rows at `global`; answers whether it moved
    /// into another row's place than the one it stood in.
    bool notePointer(const QPoint &global);
    /// The band of the screen (global y, bottom exclusive) of the row at
    /// `global`, or of the ground above or below the rows.
    void rowPlaceAt(const QPoint &global, int &top, int &bottom) const;
    /// The key of the row under the pointer's last place ("" for none).
    QString keyAtPointer() const;
    /// After a keyed repaint: notes whether it put another row under the
    /// pointer than `keyBefore`.
    void rowsRepainted(const QString &keyBefore);
    /// Left edge of a column in the view's viewport, where it is drawn now:
    /// a fixed column where it stays while the others scroll.
    int columnLeft(int col) const;
    /// A row's place from the top of the rows as shown (0 the first), and
    /// the row shown at a place (a row that left: Rows() and beyond).
    int placeOf(int row) const;
    void setTopPlace(int place);
    int rowAtPlace(int place) const;
    /// The next row she can choose `steps` places up (negative) or down
    /// from `row`, passing over rows that left.
    int rowStepped(int row, int steps) const;
    /// The rows shown, top to bottom, as a repaint finds them.
    struct Shown;
    std::unique_ptr<Shown> shownRows() const;
    /// Back to the paint's order, rows that left gone (before a paint).
    void dropHold();
    /// After a paint: the rows `before` showed stay in their places.
    void holdRows(const Shown &before);
    /// Shows the rows in the order of `rows` (the model's rows).
    void showInOrder(const QVector<int> &rows);
    /// The model let go of the rows that left (a paint outside KeptChoice).
    void holdDropped();
    /// Says that the row that left at `leftIndex` opens nothing.
    void tellLeft(int leftIndex);
    int leftIndexOfKey(const QString &key) const;

    QTableView *m_view = nullptr;
    FlexGridModel *m_model = nullptr;
    FrozenColumns *m_frozen = nullptr;
    QString m_formatString;
    /// The width of each caption a format string gave, in the header font
    /// it was measured in: the forms set the same format at every reset.
    QHash<QString, int> m_captionAdvances;
    QFont m_captionFont;
    QVector<int> m_colWidths;  // twips, -1 = default
    QVector<int> m_colAligns;  // -1 = general
    QHash<int, int> m_rowHeights; // twips by row
    QHash<int, bool> m_fieldCaptions; // header cells showing a field name
    int m_defaultRowHeight = -1;  // twips, -1 = from the font
    int m_rowHeightMin = 0;       // twips
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    bool m_rowSelection = false;
    FlexFillStyle m_fillStyle = flexFillSingle;
    bool m_redraw = true;
    int m_fixedCols = 1;
    bool m_fitColumns = true;
    std::unique_ptr<ColumnFit> m_fit;
    QTimer *m_fitTimer = nullptr;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_mouseLeft = -1; ///< the row that left under the pointer (index among them), -1 for none
    int m_pressedButtons = 0;
    bool m_inDoubleClick = false;
    int m_lastScrollH = 0;
    int m_lastScrollV = 0;
    RowKey m_rowKey;
    bool m_noChoice = false;
    /// The key of the row pressed by the first click of a double-click.
    QString m_pressedKey;
    // The pointer over the rows, in the screen's coordinates (the fixed
    // columns' overlay lies on the rows edge to edge): where it was at the
    // last mouse event, and the band of the screen of the row place it
    // stood in, as the rows lay when it came into it.
    bool m_pointerKnown = false;
    QPoint m_pointerAt;
    int m_placeTop = 0;
    int m_placeBottom = 0;
    int m_enteredRow = -1;
    /// A repaint put another row under the resting pointer: that place is
    /// not her choice until she moves into another row's place or presses.
    bool m_placeStale = false;
    qint64 m_placeChangedAt = -1; ///< handClock() of the repaint that moved it
    QPoint m_restAt;              ///< where the pointer rested then
    bool m_pressUnseen = false;
    /// The left row (index among the rows that left) pressed first by a
    /// double-click, -1 for none.
    int m_pressedLeft = -1;
    // Holding still.
    qint64 m_handSeenAt = -1;   ///< handClock() when the pointer was last over the rows
    qint64 m_cameBackAt = -1;   ///< handClock() when her window last came forward
    bool m_holding = false;
    QString m_chosenLeftKey;    ///< her row, which left while the list held still
    QVector<int> m_nameCols;
    QString m_leftTold;
    QTimer *m_settleTimer = nullptr;

    friend class FlexGridModel;
    friend class KeptChoice;
};

/// A keyed repaint. Made before a list is painted anew (a background
/// answer, a reread after a save, a refresh, a poll), it notes the row the
/// nurse chose by its key, and how far below the top row it stood; when it
/// goes, after the paint, her row is chosen again wherever it now stands,
/// highlighted and scrolled to the same place on the screen. Her row gone
/// from the answer, nothing is chosen: Enter, a double-click and the menus
/// do nothing until she chooses again. A list with no chosen key yet (never
/// painted, or empty) keeps the row the window's paint chose.
///
///     ui::KeptChoice kept(*grid, ui::FlexGrid::keyColumns({colIDNum}));
///     grid->setDataSource(rows); // and its colours...
///
/// Whatever the paint does to Row() meanwhile, the choice given back at the
/// end of the scope stands; the window does not set a row after it.
///
/// While her hand is on the list (FlexGrid::handOnList()) the paint moves
/// no row on the screen: rows that left stay in their places, shut, and
/// rows that arrived wait after the others, until she is away from the
/// list or asks (asked()). Where a paint she asked for cannot keep her row
/// in its place (at its top, or on a list its screen holds whole), it may
/// put another row under the resting pointer: that row is not chosen by
/// the pointer's next nudge (enteredRow()), and a press on it soon after
/// opens no one (pressUnseen()).
class KeptChoice
{
public:
    KeptChoice(FlexGrid &grid, FlexGrid::RowKey key);
    ~KeptChoice();
    KeptChoice(const KeptChoice &) = delete;
    KeptChoice &operator=(const KeptChoice &) = delete;

    /// The paint answers a new question of hers (a search she asked): her
    /// old choice is not looked for, and the row the paint chooses stands.
    void anew() { m_anew = true; }
    /// The paint is one she asked for (Refresh, her sort): it shows the
    /// paint's order at once, her hand on the list or not.
    void asked() { m_asked = true; }

private:
    void restore(FlexGrid &grid);

    QPointer<FlexGrid> m_grid;
    QString m_key;
    QString m_topKey;
    QString m_keyAtPointer;
    int m_row = -1;
    int m_offset = -1; ///< places between the top row and hers, -1 when out of sight
    int m_top = 1;
    int m_topPlace = 0;
    bool m_hadChoice = true;
    bool m_anew = false;
    bool m_asked = false;
    /// What the screen showed before the paint, when her hand held it.
    std::unique_ptr<FlexGrid::Shown> m_shown;

    friend class FlexGrid;
};

/// The text a field value shows in a grid or box: null as "", dates as
/// month/day/year (with the time when there is one), numbers without
/// trailing zeros.
QString displayText(const QVariant &value);

} // namespace ui
