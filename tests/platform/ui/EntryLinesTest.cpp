// The lines behind an entry grid: a form's line of named fields, some shown
// in columns and one kept without a cell, stays with its row when the grid
// adds, deletes, blanks, discards or puts back rows; what the form writes
// into a line is what the grid shows, and what the box commits lands in
// the field.

#include "platform/ui/DialogScript.h"
#include "platform/db/DbError.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace entry_lines_test {

using namespace ui;

enum Column { colNo, colCode, colName, colQty, colBlank };

struct Line
{
    QString code;
    QString name;
    QString quantity;
    /// The form's own value, never shown.
    QString price;

    bool operator==(const Line &) const = default;
};

LineColumns<Line> table()
{
    return {
        {{colNo, QStringLiteral("<# "), 300, true}},
        {{colCode, QStringLiteral("<Code "), 900, false, 6, nullptr, true, {}, true}, &Line::code},
        {{colName, QStringLiteral("<Name "), 2500, true, 0, nullptr, true, {}, true}, &Line::name},
        {{colQty, QStringLiteral("<Qty"), 600, false, 3, &kinds::quantity(), true, {}, true}, &Line::quantity},
        {{colBlank, {}, 0, true}},
    };
}

struct Entry
{
    Entry() : entry(&grid, &box, entryColumns(table())), lines(EntryLines<Line>::on(entry, table()))
    {
        entry.layOut(colCode);
    }
    /// The grid's rows as lines read back from the cells, each with the
    /// price its line keeps.
    std::vector<Line> shown() const
    {
        std::vector<Line> rows;
        for (int row = 1; row < grid.Rows(); ++row)
            rows.push_back({grid.TextMatrix(row, colCode), grid.TextMatrix(row, colName), grid.TextMatrix(row, colQty),
                            lines.line(row).price});
        return rows;
    }
    /// A complete line on the last row, and a new blank row below it.
    void add(const QString &code, const QString &price)
    {
        const int row = grid.Rows() - 1;
        lines.put(row, {code, QStringLiteral("ITEM ") + code, QStringLiteral("1"), price});
        ASSERT_TRUE(entry.addRowIfComplete(row));
    }

    FlexGrid grid;
    QLineEdit box;
    EntryGrid entry;
    EntryLines<Line> &lines;
};

Line item(const char *code, const char *price)
{
    return {QString::fromLatin1(code), QStringLiteral("ITEM ") + QLatin1String(code), QStringLiteral("1"),
            QString::fromLatin1(price)};
}

// A line built without reading its numbers must not be saved with an empty
// quantity priced at 0: binding a number its text holds but nobody read
// stops the save, naming the field; a blank text, or one that holds no
// number, binds empty as before.
TEST(EntryLines, ANumberNeverReadFromItsTextStopsTheSave)
{
    EXPECT_EQ(boundLineNumber(12.0, QStringLiteral("12"), QStringLiteral("quantity")), QVariant(qlonglong(12)));
    EXPECT_EQ(boundLineNumber(std::nullopt, QString(), QStringLiteral("quantity")), QVariant(QString()));
    EXPECT_EQ(boundLineNumber(std::nullopt, QStringLiteral("abc"), QStringLiteral("quantity")), QVariant(QString()));
    try {
        boundLineNumber(std::nullopt, QStringLiteral("1,500"), QStringLiteral("unit price"));
        ADD_FAILURE() << "bound empty";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("unit price \"1,500\""))) << error.description().toStdString();
    }
}

TEST(EntryLines, AFormsWritesAreWhatTheGridShows)
{
    Entry e;
    ASSERT_EQ(e.lines.count(), 1);
    e.lines.set(1, &Line::code, QStringLiteral("A1"));
    e.lines.change(1, [](Line &line) {
        line.name = QStringLiteral("ASPIRIN");
        line.price = QStringLiteral("12.5");
    });
    EXPECT_EQ(e.grid.TextMatrix(1, colCode), QStringLiteral("A1"));
    EXPECT_EQ(e.grid.TextMatrix(1, colName), QStringLiteral("ASPIRIN"));
    // The price has no column: no cell holds it.
    EXPECT_EQ(e.grid.TextMatrix(1, colBlank), QString());
    EXPECT_EQ(e.lines.line(1), (Line{"A1", "ASPIRIN", {}, "12.5"}));
    EXPECT_EQ(e.lines.columnOf(&Line::quantity), colQty);
    EXPECT_EQ(e.lines.columnOf(&Line::price), -1);
    EXPECT_EQ(e.lines.fieldOf(colName), &Line::name);
    EXPECT_EQ(e.lines.fieldOf(colNo), nullptr);
    // A row outside the grid reads as a blank line and takes no writes.
    e.lines.set(5, &Line::code, QStringLiteral("X"));
    EXPECT_EQ(e.lines.line(5), Line{});
    EXPECT_EQ(e.lines.count(), 1);

    // The box's text committed into a cell lands in its field.
    e.grid.setRow(1);
    e.grid.setCol(colQty);
    e.box.setText(QStringLiteral("3"));
    e.entry.commitBox();
    EXPECT_EQ(e.lines.line(1).quantity, QStringLiteral("3"));
    EXPECT_EQ(e.grid.TextMatrix(1, colQty), QStringLiteral("3"));
    EXPECT_EQ(e.lines.filled(), (std::vector<Line>{{"A1", "ASPIRIN", "3", "12.5"}}));
}

TEST(EntryLines, EachLineStaysWithItsRow)
{
    struct Case
    {
        const char *name;
        std::function<void(Entry &)> act;
        std::vector<Line> lines; // the blank last line included
    };
    DialogScript script;
    const QList<Case> cases{
        {"rows added", [](Entry &) {}, {item("A", "1"), item("B", "2"), item("C", "3"), {}}},
        {"a middle row deleted",
         [&](Entry &e) {
             script.answer(vbYes);
             e.entry.deleteAsked(2, QStringLiteral("B"), colCode);
         },
         {item("A", "1"), item("C", "3"), {}}},
        {"the first row discarded",
         [](Entry &e) {
             e.grid.setRow(1);
             e.entry.discardRow(colCode);
         },
         {item("B", "2"), item("C", "3"), {}}},
        {"a row blanked from its quantity on: the price goes too",
         [](Entry &e) { e.entry.blankRow(2, colQty); },
         {item("A", "1"), {"B", "ITEM B", {}, {}}, item("C", "3"), {}}},
        {"a row removed by the form", [](Entry &e) { e.entry.removeRow(3, colCode); }, {item("A", "1"), item("B", "2"), {}}},
        {"a row appended by the form",
         [](Entry &e) { EXPECT_EQ(e.entry.appendRow(QStringLiteral("5")), 5); },
         {item("A", "1"), item("B", "2"), item("C", "3"), {}, {}}},
        {"a failed step puts its row back",
         [](Entry &e) {
             const EntryGrid::RowTexts kept = e.entry.keep(2);
             e.lines.put(2, item("Z", "99"));
             e.entry.restore(kept, true);
         },
         {item("A", "1"), item("B", "2"), item("C", "3"), {}}},
        {"the grid laid out anew", [](Entry &e) { e.entry.layOut(colCode); }, {{}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Entry e;
        e.add(QStringLiteral("A"), QStringLiteral("1"));
        e.add(QStringLiteral("B"), QStringLiteral("2"));
        e.add(QStringLiteral("C"), QStringLiteral("3"));
        c.act(e);
        EXPECT_EQ(e.lines.lines(), c.lines);
        EXPECT_EQ(e.shown(), c.lines);
    }
    EXPECT_EQ(script.pending(), 0);
}

TEST(EntryLines, TheOnlyRowDeletedLeavesABlankLine)
{
    DialogScript script;
    Entry e;
    e.lines.put(1, item("A", "1"));
    script.answer(vbYes);
    EXPECT_TRUE(e.entry.deleteAsked(1, QStringLiteral("A"), colCode));
    EXPECT_EQ(e.lines.lines(), std::vector<Line>{Line{}});
    EXPECT_EQ(e.grid.Rows(), 2);
}

TEST(EntryLines, APlainGridsLinesFollowItsRows)
{
    // A grid that places its own box keeps its lines too: laid out from the
    // table, its rows added by the form, its lines blank again on a reset.
    FlexGrid grid;
    const LineColumns<Line> columns = table();
    layOutColumns(grid, columns, 2);
    EXPECT_EQ(grid.Cols(), colBlank + 1);
    EXPECT_EQ(grid.TextMatrix(0, colCode), QStringLiteral("<Code "));
    EXPECT_EQ(grid.ColWidth(colName), 2500);
    const auto lines = EntryLines<Line>::over(grid, columns);
    lines->put(1, item("A", "1"));
    grid.setRows(4);
    lines->setText(3, colCode, QStringLiteral("C"));
    lines->set(3, &Line::price, QStringLiteral("7"));
    EXPECT_EQ(lines->lines(), (std::vector<Line>{item("A", "1"), {}, {"C", {}, {}, "7"}}));
    EXPECT_EQ(grid.TextMatrix(1, colQty), QStringLiteral("1"));
    EXPECT_EQ(grid.TextMatrix(3, colCode), QStringLiteral("C"));
    EXPECT_EQ(lines->text(3, colCode), QStringLiteral("C"));
    EXPECT_EQ(lines->text(3, colNo), QString());
    EXPECT_EQ(lines->filled().size(), 3u);

    layOutColumns(grid, columns, 3);
    lines->reset();
    EXPECT_EQ(lines->lines(), (std::vector<Line>{{}, {}}));
    EXPECT_EQ(grid.TextMatrix(1, colCode), QString());
}

} // namespace entry_lines_test
