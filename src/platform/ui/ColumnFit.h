#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QTableView;

namespace ui {

/// How a grid's columns are laid, so that no text is cut: each column at
/// least as wide as the form set it (its design width), as its caption and
/// as its widest cell, a column grown for its texts no wider than a cap (a
/// column of long remarks does not push the others out of the window) and,
/// for a text longer than the cap, no wider than the room the other columns
/// leave it at their own widths (a very long name brings no scroll bar over
/// the rows), and the room the grid has over shared among its
/// columns.
///
/// The cost stays linear in the rows: a text's width is measured once per
/// distinct text and font (a number, a date or a time once per pattern) and
/// then looked up; a text not measured yet is measured only where its
/// letters' own widths may make it wider than its column's widest. Each column keeps its widest cell between fits: a
/// cell written later widens its column at once, and a column is scanned
/// again only when it may have narrowed (the cell that made it widest
/// changed, rows went, a cell took a font of its own).
class ColumnFit
{
public:
    /// `view`: the item view whose fonts and style the cells are drawn with.
    /// `stale`: called when the widths must be laid again (once per change
    /// from laid to stale), for the grid to lay them before it next paints.
    ColumnFit(const QTableView *view, std::function<void()> stale);

    // What the grid tells: each is cheap and marks what the next lay redoes.
    void setColumnCount(int cols);
    /// A cell of a data row changed its text (texts as shown).
    void cellTextChanged(int col, const QString &before, const QString &after);
    /// A column's cells must be measured again (a cell font or picture, rows
    /// removed).
    void rescanColumn(int col);
    void rescanCaption(int col);
    void rescanAll();
    /// The fonts changed: every width measured is forgotten.
    void fontsChanged();
    /// The design widths or the room changed: the columns are laid again
    /// with the widths measured.
    void relay();

    bool isStale() const { return m_stale; }

    /// What the grid answers: the measures of one column, asked at lay time
    /// for the columns to be scanned.
    struct Scan
    {
        /// Widest cell of the column, in pixels, margins included.
        std::function<int(int col)> cells;
        /// The caption's width, margins included (0 without a caption).
        std::function<int(int col)> caption;
    };

    /// The pixel widths to lay: `design` in pixels (0 for a hidden column,
    /// which stays hidden), the first `fixedCols` columns (row captions)
    /// taking no share of the room over, `room` the width the cells have.
    QVector<int> lay(const QVector<int> &design, int fixedCols, int room, const Scan &scan);

    /// The widest a column grows for its texts in a room of `room` pixels
    /// (a column the form sets wider stays as wide). A column whose text is
    /// longer than the cap takes no more than the room the other columns
    /// leave it at the widths set and their captions.
    int cap(int room) const;
    /// Whether the last lay held the column narrower than its widest text
    /// or its caption (by the cap, or by the room the other columns leave).
    bool heldShort(int col) const { return m_heldShort.value(col); }

    // Measuring, for the grid's scans: pixels of a cell's or a caption's
    // text with the margins the view draws it within.
    int cellPixels(const QString &text) const;
    int cellPixels(const QString &text, const QFont &font) const;
    int captionPixels(const QString &text) const;
    int captionPixels(const QString &text, const QFont &font) const;
    /// Whether a cell's text in `font` can be wider than `pixels` with the
    /// cell's margins, by its letters' own widths alone (false: it certainly
    /// is not, and need not be measured).
    bool mayBeWider(const QString &text, int pixels, const QFont &font) const;
    /// A cell's pixels for a scan after the widest so far, `pixels`: its
    /// text's in `font` with the cell's margins where it was measured before
    /// or may be wider by its letters, 0 where it certainly is not wider (and
    /// is not measured). One lookup of the font and of the text.
    int widerCellPixels(const QString &text, int pixels, const QFont &font) const;

    /// The widest cell measured for a column at the last lay (for tests).
    int widestCell(int col) const { return m_cells.value(col); }
    /// Texts measured since the fonts last changed (for tests).
    qsizetype measuredTexts() const;

    /// The width of a text as drawn on one line per line break.
    static int textPixels(const QFont &font, const QString &text);

private:
    struct Measured
    {
        QFont font;
        QHash<QString, int> widths;
        /// Whether the font's ten digits are all as wide: a number, a date
        /// or a time is then as wide as any other of its pattern.
        bool evenDigits = false;
        /// The widths of the Latin-1 letters on their own (-1: not asked yet).
        std::array<qreal, 256> letters;
    };
    Measured &measuredOf(const QFont &font) const;
    Measured &otherMeasured(const QFont &font) const;
    bool lettersMayBeWider(Measured &measured, const QFont &font, const QString &text, int pixels) const;
    /// The text a width is kept under: `text`, or its digit pattern.
    const QString &keyOf(const Measured &measured, const QString &text) const;
    int measure(const QFont &font, const QString &text) const;
    int measureAnew(Measured &measured, const QFont &font, const QString &key) const;
    /// Holds each column whose text passes the cap to the room the other
    /// columns leave it at their own widths; answers the total width.
    int holdToRoom(QVector<int> &widths, const QVector<int> &design, int room, int limit) const;
    void noteHeldShort(const QVector<int> &widths);
    void markStale();
    int cellMargin() const;
    int captionMargin() const;

    const QTableView *m_view;
    std::function<void()> m_onStale;
    QVector<int> m_cells;   // widest cell per column, pixels with margins
    QVector<int> m_captions; // caption per column, pixels with margins
    QVector<bool> m_cellsStale;
    QVector<bool> m_captionStale;
    QVector<bool> m_heldShort; // per column, at the last lay
    bool m_stale = true;
    mutable std::vector<Measured> m_measured; // per font, the widths of its texts
    mutable std::size_t m_lastMeasured = 0;   // the font asked last, in m_measured
    mutable QString m_pattern;            // the last text's digit pattern
    mutable int m_cellMargin = -1;        // of the view's style
};

} // namespace ui
