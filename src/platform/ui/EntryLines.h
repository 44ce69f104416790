#pragma once

// The lines of an item entry grid as values. A form declares its line as a
// struct of named text fields and maps each field that the grid shows to a
// column of its column table; the grid keeps one `Line` per row (rows
// 1 .. Rows-1, the last the blank line for the next item) and draws the
// mapped fields into their cells. The form's steps, checks and saves read
// and write fields; a field without a column (a price, a flag, a reading
// the form keeps for its save) is an ordinary member, never a hidden cell.
//
//     struct Line {
//         QString code, description, quantity;
//         QString listPrice; // kept for the save, not shown
//     };
//     const ui::LineColumns<Line> table{
//         {{colNumber, "<#", 300, true}},
//         {{colCode, "<Code", 900, false, 8, nullptr, true, "Type the code", true}, &Line::code},
//         {{colDescription, "<Description", 3000, true}, &Line::description},
//         {{colQuantity, ">Qty", 600, false, 5, &ui::kinds::quantity()}, &Line::quantity},
//     };
//     m_entry = new ui::EntryGrid(mshflexEntry, txtEntry, ui::entryColumns(table), this);
//     m_lines = &ui::EntryLines<Line>::on(*m_entry, table);
//     ...
//     m_lines->change(row, [&](Line &line) { line.code = code; line.listPrice = price; });
//     for (const Line &line : m_lines->filled()) save(line);
//
// The entry grid keeps the lines in step with its rows (a row added,
// deleted, blanked or laid out anew does the same to its line), and the
// box's text committed into a cell lands in the cell's field.
//
// A grid that lays out and places its own box (no ui::EntryGrid) keeps its
// lines the same way through over(): the lines follow the grid's row count,
// and the form resets them when it clears the grid (layOutColumns()).

#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/NumberValue.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

/// A text field of a form's line.
template <class Line>
using LineField = QString Line::*;

/// A number field of a form's line: the number its text field shows, read
/// once whenever the lines write that text (keepNumbers()).
template <class Line>
using NumberSlot = std::optional<double> Line::*;

/// A text field and the number field that holds its number.
template <class Line>
struct LineNumber
{
    LineField<Line> text;
    NumberSlot<Line> value;
};

/// Reads the numbers of a line from their texts, once (ui::lineNumber): for
/// a line the grid's lines keep, and for one built outside them.
template <class Line>
void readLineNumbers(Line &line, const std::vector<LineNumber<Line>> &numbers)
{
    for (const LineNumber<Line> &number : numbers)
        line.*number.value = lineNumber(line.*number.text);
}

/// A row of a form's column table with the field its cells show (none for
/// the row number and for a column that holds nothing).
template <class Line>
struct LineColumn : EntryColumn
{
    LineColumn(EntryColumn column, LineField<Line> field = nullptr) : EntryColumn(std::move(column)), field(field) {}
    LineField<Line> field = nullptr;
};

template <class Line>
using LineColumns = QVector<LineColumn<Line>>;

/// The column table as the entry grid takes it.
template <class Line>
EntryColumns entryColumns(const LineColumns<Line> &table)
{
    EntryColumns columns;
    columns.reserve(table.size());
    for (const LineColumn<Line> &column : table)
        columns.append(column);
    return columns;
}

/// Clears a grid that is no entry grid and lays out the table: as many
/// columns as the table reaches, `rows` rows, each column's width and its
/// caption as it stands in the header row. Its lines (over()) start again
/// with reset().
template <class Line>
void layOutColumns(FlexGrid &grid, const LineColumns<Line> &table, int rows)
{
    int cols = 0;
    for (const LineColumn<Line> &column : table)
        cols = std::max(cols, column.index + 1);
    grid.Clear();
    grid.setCols(cols);
    grid.setRows(rows);
    for (const LineColumn<Line> &column : table) {
        grid.setColWidth(column.index, column.width);
        grid.setTextMatrix(0, column.index, column.caption);
    }
}

/// The form's lines behind its entry grid; see the file comment. Owned by
/// the entry grid (on()), or by the form (over()).
template <class Line>
class EntryLines final : public EntryLineStore
{
public:
    /// The lines of `grid`, its columns' fields as `table` maps them; the
    /// grid owns them from here on and they start as its rows stand.
    static EntryLines &on(EntryGrid &grid, const LineColumns<Line> &table)
    {
        auto lines = std::unique_ptr<EntryLines>(new EntryLines(grid.grid(), &grid, table));
        EntryLines &kept = *lines;
        grid.adoptLines(std::move(lines));
        return kept;
    }
    /// The lines of a grid that is no entry grid, its columns' fields as
    /// `table` maps them; they follow the grid's row count.
    static std::unique_ptr<EntryLines> over(FlexGrid &grid, const LineColumns<Line> &table)
    {
        return std::unique_ptr<EntryLines>(new EntryLines(grid, nullptr, table));
    }

    // ---- Reading.
    /// The lines, one per data row, the blank last line included.
    const std::vector<Line> &lines() const
    {
        follow();
        return m_lines;
    }
    /// The line of a grid row (1 .. Rows-1); a blank line for another row.
    const Line &line(int row) const
    {
        follow();
        static const Line blank{};
        if (row < 1 || row > int(m_lines.size()))
            return blank;
        return m_lines[std::size_t(row - 1)];
    }
    /// The line of the grid's current row.
    const Line &current() const { return line(m_view.Row()); }
    /// The text of a row's column, as its line holds it (none for a column
    /// without a field).
    QString text(int row, int col) const
    {
        const LineField<Line> field = fieldOf(col);
        return field ? line(row).*field : QString();
    }
    /// The lines whose rows the grid counts complete, in order (every line
    /// where no entry grid counts).
    std::vector<Line> filled() const
    {
        std::vector<Line> out;
        for (int row = 1; row <= count(); ++row) {
            if (!m_entry || m_entry->isComplete(row))
                out.push_back(line(row));
        }
        return out;
    }
    /// The column that shows the field; -1 when no column does.
    int columnOf(LineField<Line> field) const
    {
        for (const auto &[col, mapped] : m_fields) {
            if (mapped == field)
                return col;
        }
        return -1;
    }
    /// The field a column shows; null for a column without one.
    LineField<Line> fieldOf(int col) const
    {
        return col >= 0 && col < m_byColumn.size() ? m_byColumn.at(col) : nullptr;
    }

    /// The line's numbers kept in step with their texts: every write of one
    /// of the texts through the lines (a step's change, the box's text
    /// committed into its cell, a line put or blanked) reads its number
    /// once (ui::lineNumber), so that the steps, checks and saves take the
    /// number and never read the text again.
    void keepNumbers(std::vector<LineNumber<Line>> numbers)
    {
        m_numbers = std::move(numbers);
        for (Line &line : m_lines)
            readNumbers(line);
    }

    // ---- Writing (each draws what it changed).
    /// One field of a row's line, and its cell.
    void set(int row, LineField<Line> field, const QString &text)
    {
        if (Line *line = at(row)) {
            line->*field = text;
            readNumbers(*line);
            drawField(row, field);
        }
    }
    /// The field a column shows, and its cell.
    void setText(int row, int col, const QString &text)
    {
        if (const LineField<Line> field = fieldOf(col))
            set(row, field, text);
    }
    /// Every line blank, as many as the grid has data rows (after the form
    /// cleared or laid out the grid itself).
    void reset() { m_lines.assign(std::size_t(std::max(0, m_view.Rows() - 1)), Line{}); }
    /// Changes a row's line as `edit` says, then draws the row.
    template <class Edit>
    void change(int row, Edit &&edit)
    {
        if (Line *line = at(row)) {
            edit(*line);
            readNumbers(*line);
            draw(row);
        }
    }
    /// Changes a row's line as `edit` says, then draws only the fields it
    /// changed: for a form whose cells only its lines write, where a step
    /// changes a row several times over.
    template <class Edit>
    void update(int row, Edit &&edit)
    {
        if (Line *line = at(row)) {
            const Line before = *line;
            edit(*line);
            readNumbers(*line);
            for (const auto &[col, field] : m_fields) {
                if ((*line).*field != before.*field)
                    m_view.setTextMatrix(row, col, (*line).*field);
            }
        }
    }
    /// Puts a whole line on a row, and draws it whole.
    void put(int row, const Line &line)
    {
        if (Line *kept = at(row)) {
            *kept = line;
            readNumbers(*kept);
            draw(row);
        }
    }
    /// Draws the mapped fields of a row into its cells.
    void draw(int row)
    {
        const Line *line = at(row);
        if (!line)
            return;
        for (const auto &[col, field] : m_fields)
            m_view.setTextMatrix(row, col, (*line).*field);
    }

    // ---- What the entry grid asks of its lines.
    int count() const override { return int(m_lines.size()); }
    void insertBlank(int row) override
    {
        const int at = qBound(0, row - 1, int(m_lines.size()));
        m_lines.insert(m_lines.begin() + at, Line{});
    }
    void remove(int row) override
    {
        if (row >= 1 && row <= int(m_lines.size()))
            m_lines.erase(m_lines.begin() + (row - 1));
    }
    void resize(int lines) override { m_lines.resize(std::size_t(std::max(0, lines))); }
    void blank(int row, int firstCol) override
    {
        Line *line = at(row);
        if (!line)
            return;
        // The fields shown before `firstCol` stay; the rest of the line,
        // its unshown fields included, goes.
        Line blanked{};
        for (const auto &[col, field] : m_fields) {
            if (col < firstCol)
                blanked.*field = (*line).*field;
        }
        *line = std::move(blanked);
        readNumbers(*line);
    }
    void takeCell(int row, int col, const QString &text) override
    {
        if (Line *line = at(row); line && fieldOf(col)) {
            (*line).*fieldOf(col) = text;
            readNumbers(*line);
        }
    }
    std::shared_ptr<const void> copy(int row) const override
    {
        const Line *line = const_cast<EntryLines *>(this)->at(row);
        return line ? std::make_shared<const Line>(*line) : nullptr;
    }
    void putCopy(int row, const std::shared_ptr<const void> &copy) override
    {
        if (Line *line = at(row); line && copy)
            *line = *static_cast<const Line *>(copy.get());
    }

private:
    EntryLines(FlexGrid &view, EntryGrid *entry, const LineColumns<Line> &table) : m_view(view), m_entry(entry)
    {
        for (const LineColumn<Line> &column : table) {
            if (!column.field || column.index < 0)
                continue;
            m_fields.push_back({column.index, column.field});
            if (column.index >= m_byColumn.size())
                m_byColumn.resize(column.index + 1, nullptr);
            m_byColumn[column.index] = column.field;
        }
        m_lines.resize(std::size_t(std::max(0, view.Rows() - 1)));
    }

    void readNumbers(Line &line) const { readLineNumbers(line, m_numbers); }

    /// As many lines as the grid has rows, should a form have changed them
    /// itself.
    void follow() const
    {
        const int rows = m_view.Rows() - 1;
        if (rows != int(m_lines.size()))
            m_lines.resize(std::size_t(std::max(0, rows)));
    }
    Line *at(int row)
    {
        follow();
        if (row < 1 || row > int(m_lines.size()))
            return nullptr;
        return &m_lines[std::size_t(row - 1)];
    }
    void drawField(int row, LineField<Line> field)
    {
        const int col = columnOf(field);
        if (col >= 0)
            m_view.setTextMatrix(row, col, m_lines[std::size_t(row - 1)].*field);
    }

    FlexGrid &m_view;
    /// The entry grid that keeps the lines in step with its rows; none for
    /// a grid that is no entry grid (over()).
    EntryGrid *m_entry = nullptr;
    mutable std::vector<Line> m_lines;
    std::vector<std::pair<int, LineField<Line>>> m_fields;
    std::vector<LineNumber<Line>> m_numbers;
    QVector<LineField<Line>> m_byColumn;
};

} // namespace ui
