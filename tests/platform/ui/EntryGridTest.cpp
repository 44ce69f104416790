// The entry grid of the item entry forms, over column tables of its own: the
// locks and the code that opens a row, complete rows, the numbers of added
// rows, the refusal of incomplete rows, the delete question and Ignore All,
// and the walk with Enter, Home, End, Up and Down.

#include "platform/ui/DialogScript.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// The unity build compiles this file with the other tests of the form kit:
// its helpers and cases keep to a namespace of their own.
namespace entry_grid_test {

using namespace ui;

enum Column { colNo, colCode, colName, colQty, colPrice, colRemarks, colKey };

/// A request line: code, name (the look-up's, locked), quantity, price
/// (locked, the form's), remarks, and a hidden key.
EntryColumns requestLines()
{
    return {
        {colNo, QStringLiteral("<# "), 300, true},
        {colCode, QStringLiteral("<Code "), 900, false, 6, nullptr, true, QStringLiteral("Type the code."), true},
        {colName, QStringLiteral("<Name "), 2500, true, 0, nullptr, true, {}, true},
        {colQty, QStringLiteral("<Qty"), 600, false, 3, &kinds::quantity(), true, QStringLiteral("Type the quantity."),
         true},
        {colPrice, QStringLiteral("<Price "), 900, true, 0, &kinds::amount(), true, {}, true},
        {colRemarks, QStringLiteral("<Remarks "), 2000, false, 30, nullptr, false, {}},
        {colKey, {}, 0, true},
    };
}

/// A return line: only the code and the quantity count, nothing else.
EntryColumns returnLines()
{
    EntryColumns table = requestLines();
    for (EntryColumn &column : table)
        column.completes = column.index == colCode || column.index == colQty;
    return table;
}

class EntryForm : public Form
{
public:
    explicit EntryForm(EntryColumns columns = requestLines())
    {
        grid = make<FlexGrid>(this, "mshflexEntry");
        box = make<QLineEdit>(grid, "txtEntry");
        layout::Column { grid }.attachTo(this);
        resize(900, 300);
        entry = new EntryGrid(grid, box, std::move(columns), this);
        entry->layOut(colCode);
    }

    void show()
    {
        Form::show();
        QApplication::setActiveWindow(this);
        QApplication::processEvents();
    }

    /// A row with a code, a name and a quantity, and a price.
    void fill(int row, const QString &code)
    {
        while (grid->Rows() <= row)
            grid->setRows(grid->Rows() + 1);
        for (const auto &[col, text] : {std::pair{int(colCode), code}, {colName, code + QStringLiteral(" NAME")},
                                        {colQty, QStringLiteral("1")}, {colPrice, QStringLiteral("2.5")}})
            grid->setTextMatrix(row, col, text);
    }

    QStringList numbers() const
    {
        QStringList texts;
        for (int row = 1; row < grid->Rows(); ++row)
            texts << grid->TextMatrix(row, colNo);
        return texts;
    }

    FlexGrid *grid = nullptr;
    QLineEdit *box = nullptr;
    EntryGrid *entry = nullptr;
};

TEST(EntryGrid, TheTableLaysOutTheGrid)
{
    EntryForm form;
    const FlexGrid &grid = *form.grid;
    EXPECT_EQ(grid.Cols(), 7);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, colCode), QStringLiteral("Code "));
    EXPECT_EQ(grid.TextMatrix(0, colRemarks), QStringLiteral("Remarks "));
    EXPECT_EQ(grid.TextMatrix(0, colKey), QString());
    EXPECT_EQ(grid.ColWidth(colKey), 0);
    EXPECT_GE(grid.ColWidth(colName), 2500);
    EXPECT_EQ(grid.TextMatrix(1, colNo), QStringLiteral("1"));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), colCode);
    EXPECT_EQ(form.entry->prompt(colQty), QStringLiteral("Type the quantity."));
    EXPECT_EQ(form.entry->prompt(colName), QString());
    EXPECT_EQ(form.entry->prompt(42), QString()) << "a column outside the table";
}

TEST(EntryGrid, LocksOpenForTheUnlockCodeAndTheFormsRule)
{
    EntryForm form;
    form.show();
    form.grid->setRows(3);
    form.grid->setTextMatrix(1, colName, QStringLiteral("CBC"));
    // A row without a name takes typing in its code only.
    form.entry->setCanPlace([&form](int row, int col) {
        return col <= colCode || !form.grid->TextMatrix(row, colName).isEmpty();
    });
    const struct
    {
        bool unlockCode; // the form opens a row by its code "00"
        const char *code; // the current row's code
        int row, col;
        bool locked, placed;
    } cases[] = {
        {false, "", 1, colCode, false, true},  {false, "", 1, colName, true, false},
        {false, "", 1, colQty, false, true},   {false, "", 1, colPrice, true, false},
        {false, "", 1, colNo, true, false},    {false, "", 1, colKey, true, false},
        {false, "", 2, colQty, false, false},  // no name in row 2: the form's rule
        {false, "", 2, colCode, false, true},
        {false, "00", 1, colName, true, false}, // no unlock code: "00" is a code like any
        {true, "00", 1, colName, false, true},  {true, "00", 1, colPrice, false, true},
        {true, "00", 1, colKey, false, false},  // open, but hidden: no box
        {true, " 00", 1, colName, true, false}, // the very code only
        {true, "C1", 1, colName, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "code '" << c.code << "' row " << c.row << " col " << c.col);
        form.entry->setUnlockCode(c.unlockCode ? colCode : -1, QStringLiteral("00"));
        form.grid->setRow(c.row);
        form.grid->setTextMatrix(c.row, colCode, QString::fromLatin1(c.code));
        EXPECT_EQ(form.entry->isLocked(c.col), c.locked);
        EXPECT_EQ(form.entry->place(c.row, c.col), c.placed);
        EXPECT_EQ(form.box->isVisible(), c.placed);
        form.grid->setTextMatrix(c.row, colCode, QString());
    }
    // A lock the form changes while the entry is open (the STAT flag under a
    // supervisor's approval).
    form.grid->setRow(1);
    form.entry->setLocked(colRemarks, true);
    EXPECT_TRUE(form.entry->isLocked(colRemarks));
    EXPECT_FALSE(form.entry->place(1, colRemarks));
    form.entry->setLocked(colRemarks, false);
    EXPECT_TRUE(form.entry->place(1, colRemarks));
    EXPECT_EQ(form.box->maxLength(), 30) << "the table's length";
}

TEST(EntryGrid, CompletenessFollowsEachColumnTable)
{
    const struct
    {
        const char *name;
        EntryColumns table;
        QStringList cells; // code, name, quantity, price, remarks
        bool complete;
    } cases[] = {
        {"request, all", requestLines(), {"C1", "NAME", "1", "2", ""}, true},
        {"request, no price", requestLines(), {"C1", "NAME", "1", "", "NOTE"}, false},
        {"request, no name", requestLines(), {"C1", "", "1", "2", ""}, false},
        {"request, blank name", requestLines(), {"C1", " ", "1", "2", ""}, true}, // untrimmed, as the forms test it
        {"return, code and quantity", returnLines(), {"C1", "", "1", "", ""}, true},
        {"return, no quantity", returnLines(), {"C1", "NAME", "", "2", ""}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form(c.table);
        for (int i = 0; i < c.cells.size(); ++i)
            form.grid->setTextMatrix(1, colCode + i, c.cells.at(i));
        EXPECT_EQ(form.entry->isComplete(1), c.complete);
        EXPECT_TRUE(form.entry->hasData(1));
        EXPECT_FALSE(form.entry->isComplete(0)) << "the header is no line";
        EXPECT_FALSE(form.entry->isComplete(2)) << "past the last row";
    }
    // The form's own rule replaces the table's.
    EntryForm form;
    form.fill(1, QStringLiteral("C1"));
    form.entry->setRowComplete([](int) { return false; });
    EXPECT_FALSE(form.entry->isComplete(1));
    EXPECT_TRUE(form.entry->completesByTable(1));
    // Blanks are no data; column 0's number is none either.
    form.grid->blankRow(1, colCode);
    form.grid->setTextMatrix(1, colRemarks, QStringLiteral("   "));
    EXPECT_FALSE(form.entry->hasData(1));
}

TEST(EntryGrid, AddedRowsAreNumberedByTheCounterOrByTheirPlace)
{
    EntryForm form;
    EXPECT_FALSE(form.entry->addRowIfComplete(1)) << "row 1 incomplete";
    form.fill(1, QStringLiteral("C1"));
    EXPECT_TRUE(form.entry->addRowIfComplete(1));
    EXPECT_EQ(form.numbers(), (QStringList{"1", "2"}));
    EXPECT_FALSE(form.entry->addRowIfComplete(1)) << "the blank last row is still to fill";
    form.fill(2, QStringLiteral("C2"));
    EXPECT_TRUE(form.entry->addRowIfComplete(2));
    EXPECT_EQ(form.numbers(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(form.entry->lineCounter(), 3);

    // The counter goes on from where a deletion left it, as the request
    // entries number their lines; renumber() puts the places back.
    form.grid->RemoveItem(1);
    form.entry->setLineCounter(form.entry->lineCounter() - 1);
    form.fill(2, QStringLiteral("C3"));
    EXPECT_TRUE(form.entry->addRowIfComplete(2));
    EXPECT_EQ(form.numbers(), (QStringList{"2", "3", "3"}));
    form.entry->renumber();
    EXPECT_EQ(form.numbers(), (QStringList{"1", "2", "3"}));

    // By place: the charges' way, every row numbered anew.
    EntryForm charges;
    charges.entry->setNumbering(EntryGrid::Numbering::ByPlace);
    charges.grid->setTextMatrix(1, colNo, QStringLiteral(" 1"));
    charges.fill(1, QStringLiteral("C1"));
    EXPECT_TRUE(charges.entry->addRowIfComplete(1));
    EXPECT_EQ(charges.numbers(), (QStringList{"1", "2"}));
}

TEST(EntryGrid, IncompleteRowsAreNamedByNumber)
{
    const struct
    {
        int rows;
        QList<int> incomplete;
        const char *message;
    } cases[] = {
        {1, {1}, "Please complete or delete row(s) 1."},
        {3, {1, 3}, "Please complete or delete row(s) 1, 3."},
        {6, {1, 2, 3, 5, 6}, "Please complete or delete row(s) 1, 2, 3, 5, 6."},
        {4, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        EntryForm form;
        DialogScript script;
        form.grid->setRows(c.rows + 2); // and the blank last row
        for (int row = 1; row <= c.rows; ++row) {
            form.fill(row, QStringLiteral("C") + QString::number(row));
            if (c.incomplete.contains(row))
                form.grid->setTextMatrix(row, colQty, QString());
        }
        EXPECT_EQ(form.entry->incompleteRows(), c.incomplete);
        if (!c.message) {
            EXPECT_FALSE(form.entry->refuseIncompleteRows());
            EXPECT_TRUE(script.shown().isEmpty());
            continue;
        }
        script.answer(vbOK);
        EXPECT_TRUE(form.entry->refuseIncompleteRows());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().at(0).text, QString::fromLatin1(c.message));
        EXPECT_EQ(script.shown().at(0).icon, vbInformation);
        EXPECT_EQ(script.shown().at(0).title, QStringLiteral("Notification"));
    }
    EXPECT_EQ(EntryGrid::incompleteRowsMessage({2, 4}), QStringLiteral("Please complete or delete row(s) 2, 4."));
}

TEST(EntryGrid, ColumnsAddUpAndACodeIsFoundInTheOtherRows)
{
    EntryForm form;
    form.fill(1, QStringLiteral("C1"));
    form.fill(2, QStringLiteral(" C2 "));
    form.fill(3, QStringLiteral("C3")); // the last row: the one being typed
    form.grid->setTextMatrix(2, colPrice, QStringLiteral("10.25 PHP"));
    const auto number = [](const QString &text) { return text.section(u' ', 0, 0).toDouble(); };
    EXPECT_DOUBLE_EQ(form.entry->sum(colPrice, number), 15.25);
    EXPECT_TRUE(form.entry->isItemInOtherRow(colCode, QStringLiteral("C2"), 1));
    EXPECT_FALSE(form.entry->isItemInOtherRow(colCode, QStringLiteral("C2"), 2)) << "its own row";
    EXPECT_FALSE(form.entry->isItemInOtherRow(colCode, QStringLiteral("C3"), 1)) << "the last row is not counted";
}

TEST(EntryGrid, DeleteAsksRemovesOrBlanksAndIgnoreAllAsks)
{
    const struct
    {
        const char *name;
        int rows;     // data rows before, the last one blank
        int row;      // the row deleted
        int answer;   // 0: no question expected
        const char *question;
        QStringList codesAfter;
    } cases[] = {
        {"blank row", 2, 2, 0, nullptr, {"C1", ""}},
        {"declined", 2, 1, vbNo, "Are you sure to delete C1 NAME?", {"C1", ""}},
        {"removed", 3, 2, vbYes, "Are you sure to delete C2 NAME?", {"C1", ""}},
        {"the only row blanked", 1, 1, vbYes, "Are you sure to delete C1 NAME?", {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        form.show();
        DialogScript script;
        form.grid->setRows(c.rows + 1);
        for (int row = 1; row < c.rows || (c.rows == 1 && row == 1); ++row)
            form.fill(row, QStringLiteral("C") + QString::number(row));
        form.entry->renumber();
        form.entry->setLineCounter(c.rows);
        form.grid->setRow(c.row);
        if (c.answer)
            script.answer(c.answer);
        else
            script.answer(vbOK);
        const bool deleted = form.entry->deleteAsked(c.row, form.grid->TextMatrix(c.row, colName), colCode);
        EXPECT_EQ(deleted, c.answer == vbYes);
        ASSERT_EQ(script.shown().size(), 1);
        const ShownDialog &shown = script.shown().at(0);
        if (c.question) {
            EXPECT_EQ(shown.text, QString::fromLatin1(c.question));
            EXPECT_EQ(shown.buttons, vbYesNo);
            EXPECT_EQ(shown.title, QStringLiteral("Confirmation"));
        } else {
            EXPECT_EQ(shown.text, QStringLiteral("Row cannot be deleted because there are no entries yet."));
            EXPECT_EQ(shown.title, QStringLiteral("Notification"));
        }
        QStringList codes;
        for (int row = 1; row < form.grid->Rows(); ++row)
            codes << form.grid->TextMatrix(row, colCode);
        EXPECT_EQ(codes, c.codesAfter);
        for (int row = 1; deleted && row < form.grid->Rows(); ++row)
            EXPECT_EQ(form.grid->TextMatrix(row, colNo), QString::number(row));
        EXPECT_EQ(form.entry->lineCounter(), deleted ? c.rows - 1 : c.rows);
        if (deleted) {
            EXPECT_EQ(form.box->text(),
                      c.rows > 1 ? form.grid->TextMatrix(form.grid->Row(), form.grid->Col()) : QString());
        }
    }
    for (int answer : {vbYes, vbNo}) {
        DialogScript script;
        script.answer(answer);
        EXPECT_EQ(EntryGrid::confirmIgnoreAll(), answer == vbYes);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Entered data will be cleared. Do you want to continue?"));
        EXPECT_EQ(script.shown().at(0).title, QStringLiteral("Confirmation"));
    }
}

TEST(EntryGrid, ARefusedRowIsDiscardedAndTheCursorWaitsOnTheBlankRow)
{
    const struct
    {
        const char *name;
        int dataRows; // before the blank last row
        int row;
        QStringList codesAfter;
    } cases[] = {
        {"a row above the last goes", 2, 1, {"C2", ""}},
        {"the last row is blanked", 2, 3, {"C1", "C2", ""}},
        {"the only row is blanked", 0, 1, {""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryForm form;
        for (int row = 1; row <= c.dataRows; ++row)
            form.fill(row, QStringLiteral("C") + QString::number(row));
        form.grid->setRows(c.dataRows + 2);
        form.grid->setTextMatrix(c.row, colCode, form.grid->TextMatrix(c.row, colCode) + QStringLiteral("X"));
        form.grid->setRow(c.row);
        form.grid->setCol(colQty);
        form.box->setText(QStringLiteral("TYPED"));
        form.entry->discardRow(colCode);
        QStringList codes;
        for (int row = 1; row < form.grid->Rows(); ++row)
            codes << form.grid->TextMatrix(row, colCode);
        EXPECT_EQ(codes, c.codesAfter);
        EXPECT_EQ(form.grid->Row(), form.grid->Rows() - 1);
        EXPECT_EQ(form.grid->Col(), colCode);
        EXPECT_EQ(form.box->text(), QString());
    }
}

TEST(EntryGrid, TheKeysWalkFromEachKindOfColumn)
{
    EntryForm form;
    form.show();
    form.grid->setRows(4);
    for (int row = 1; row <= 2; ++row)
        form.fill(row, QStringLiteral("C") + QString::number(row));
    const struct
    {
        int key, row, col;
        EntryGrid::Key taken;
        int rowAfter, colAfter;
        /// The key goes on to the box (it moves in the text).
        bool boxGetsKey = false;
    } cases[] = {
        // From an open column: Home to the nearest open one before, End
        // after (passing the locked name and price).
        {Qt::Key_End, 1, colCode, EntryGrid::Key::Moved, 1, colQty},
        {Qt::Key_End, 1, colQty, EntryGrid::Key::Moved, 1, colRemarks},
        {Qt::Key_Home, 1, colRemarks, EntryGrid::Key::Moved, 1, colQty},
        {Qt::Key_Home, 1, colQty, EntryGrid::Key::Moved, 1, colCode},
        // Nowhere to go: the box keeps what she typed, Home and End move in
        // it, Up on the first line and Down on the last do nothing.
        {Qt::Key_End, 1, colRemarks, EntryGrid::Key::Other, 1, colRemarks, true},
        {Qt::Key_Home, 1, colCode, EntryGrid::Key::Other, 1, colCode, true},
        {Qt::Key_Up, 1, colQty, EntryGrid::Key::Other, 1, colQty},
        {Qt::Key_Down, 3, colCode, EntryGrid::Key::Other, 3, colCode},
        // From a locked column (a click put the cursor there).
        {Qt::Key_End, 2, colName, EntryGrid::Key::Moved, 2, colQty},
        {Qt::Key_Home, 2, colPrice, EntryGrid::Key::Moved, 2, colQty},
        // Up and Down within the data rows, in the same column.
        {Qt::Key_Down, 1, colQty, EntryGrid::Key::Moved, 2, colQty},
        {Qt::Key_Up, 3, colRemarks, EntryGrid::Key::Moved, 2, colRemarks},
        // Enter is the form's; the sideways arrows and other keys the box's.
        {Qt::Key_Return, 1, colCode, EntryGrid::Key::Enter, 1, colCode},
        {Qt::Key_Enter, 2, colQty, EntryGrid::Key::Enter, 2, colQty},
        {Qt::Key_Left, 2, colQty, EntryGrid::Key::Other, 2, colQty, true},
        {Qt::Key_Right, 2, colQty, EntryGrid::Key::Other, 2, colQty, true},
        {Qt::Key_A, 2, colQty, EntryGrid::Key::Other, 2, colQty, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " at " << c.row << "," << c.col);
        form.grid->setRow(c.row);
        form.grid->setCol(c.col);
        int key = c.key;
        EXPECT_EQ(form.entry->keyDown(key, colCode, colRemarks), c.taken);
        EXPECT_EQ(key, c.boxGetsKey ? c.key : 0);
        EXPECT_EQ(form.grid->Row(), c.rowAfter);
        EXPECT_EQ(form.grid->Col(), c.colAfter);
    }
    // Enter's move on: the next open column up to a last one.
    EXPECT_EQ(form.entry->nextOpenColumn(colCode, colKey), colQty);
    EXPECT_EQ(form.entry->nextOpenColumn(colRemarks, colKey), -1);
    EXPECT_EQ(form.entry->nextOpenColumn(colRemarks, colCode, -1), colQty);
}

/// The form's handlers of the grid as the entry forms connect them: the
/// box off on leave-cell, on over the cell entered.
void followCells(EntryForm &form)
{
    QObject::connect(form.grid, &FlexGrid::LeaveCell, form.entry, [&form] { form.entry->hide(); });
    QObject::connect(form.grid, &FlexGrid::EnterCell, form.entry, [&form] { form.entry->enterCell(); });
}

TEST(EntryGrid, TheMessageLineTellsWhatTheColumnUnderTheBoxTakes)
{
    EntryColumns table = requestLines();
    table[colRemarks].prompt = QStringLiteral("Type the remarks.");
    EntryForm form(table);
    auto *message = make<QLabel>(&form, "lblMessage");
    form.entry->showPromptsIn(message, QStringLiteral("EntryForm.txtEntry_Change"));
    followCells(form);
    form.show();
    // The form's own text at load stays while the box waits on the code.
    message->setText(QStringLiteral("Type a code or the first letters of a name."));
    form.entry->place(1, colCode);
    EXPECT_EQ(message->text(), QStringLiteral("Type a code or the first letters of a name."));
    form.fill(1, QStringLiteral("C1"));
    form.grid->setTextMatrix(1, colQty, QString());
    const struct
    {
        int col;
        const char *shown;
    } walk[] = {
        // The box left the code: the empty quantity cell changes no text.
        {colQty, "Type the quantity."},
        {colRemarks, "Type the remarks."},
        // A locked column takes no box and leaves the line as it was.
        {colPrice, "Type the remarks."},
        {colCode, "Type the code."},
        {colRemarks, "Type the remarks."},
    };
    for (const auto &step : walk) {
        SCOPED_TRACE(testing::Message() << "to column " << step.col);
        form.box->setText(QStringLiteral("typed"));
        form.grid->setCol(step.col);
        EXPECT_EQ(message->text(), QString::fromLatin1(step.shown));
    }
    form.grid->setCol(colQty);
    QTest::keyClicks(form.box, QStringLiteral("2"));
    EXPECT_EQ(message->text(), QStringLiteral("Type the quantity."));

    // A refused key and a refused paste both leave the box red with the
    // quantity's words on the line, which stay until the nurse edits it.
    NumberField &typed = form.entry->entry().numbers();
    for (const bool pasted : {false, true}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        form.box->setText(QStringLiteral("2"));
        form.box->selectAll();
        if (pasted) {
            QApplication::clipboard()->setText(QStringLiteral("1.5"));
            form.box->paste();
        } else {
            QTest::keyClicks(form.box, QStringLiteral("1.5"));
        }
        ASSERT_TRUE(typed.isMarked());
        EXPECT_EQ(message->text(), typed.words());
        QTest::keyClick(form.box, Qt::Key_Backspace);
        EXPECT_FALSE(typed.isMarked());
    }
}

TEST(EntryGrid, AfterADeletionTheKeyboardStaysWithTheEntry)
{
    EntryForm form;
    auto *deleteButton = make<QPushButton>(&form, "cmdDelete", "&Delete");
    followCells(form);
    form.show();
    form.grid->setRows(4);
    for (int row = 1; row <= 2; ++row)
        form.fill(row, QStringLiteral("C") + QString::number(row));
    form.grid->setRow(1);
    form.grid->setCol(colQty);
    form.entry->enterCell();

    // Deleted with the button: the box, still over the current cell, takes
    // the keys again.
    deleteButton->setFocus();
    DialogScript script;
    script.answer(vbYes);
    ASSERT_TRUE(form.entry->deleteAsked(1, form.grid->TextMatrix(1, colName), colCode));
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.box);

    // A form that hides the box after the deletion: the grid takes the
    // keys, and Down brings the box back on the row below.
    form.entry->hide();
    deleteButton->setFocus();
    form.entry->returnKeyboard();
    ASSERT_EQ(QApplication::focusWidget(), form.grid->view());
    QTest::keyClick(form.grid->view(), Qt::Key_Down);
    EXPECT_EQ(form.grid->Row(), 2);
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.box);

    // Where no arrow leads anywhere (the only row), what the nurse types
    // brings the box back over the current cell, and goes into it.
    form.grid->setCol(colCode);
    form.entry->hide();
    form.entry->returnKeyboard();
    QTest::keyClick(form.grid->view(), Qt::Key_X);
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(form.box->text(), QStringLiteral("X"));
    EXPECT_EQ(QApplication::focusWidget(), form.box);
    // Enter brings it back with the cell's text.
    form.entry->hide();
    form.entry->returnKeyboard();
    QTest::keyClick(form.grid->view(), Qt::Key_Return);
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(form.box->text(), form.grid->TextMatrix(form.grid->Row(), colCode));
    // The form's rule for the cell still holds: a row without an item
    // takes typing in its code only.
    form.entry->setCanPlace([&form](int row, int col) {
        return col <= colCode || !form.grid->TextMatrix(row, colName).isEmpty();
    });
    ASSERT_TRUE(form.grid->TextMatrix(form.grid->Row(), colName).isEmpty());
    form.grid->setCol(colRemarks);
    form.entry->returnKeyboard();
    QTest::keyClick(form.grid->view(), Qt::Key_X);
    EXPECT_FALSE(form.box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.grid->view());
}

TEST(EntryGrid, TypingFollowsTheColumnsRulesAndTheBoxRestoresARow)
{
    EntryForm form;
    const struct
    {
        int col, typed, kept;
    } cases[] = {
        {colQty, '7', '7'},   {colQty, '/', 0},     {colQty, '.', 0},    {colQty, 'a', 0},  {colQty, 8, 8},
        {colPrice, '7', '7'}, {colPrice, '/', 0},   {colPrice, 'a', 0},  {colPrice, 8, 8},
        {colCode, 'a', 'A'},  {colCode, u'\u00df', u'\u00df'},           {colRemarks, 'a', 'a'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "col " << c.col << " key " << c.typed);
        form.grid->setCol(c.col);
        int key = c.typed;
        form.entry->filterKeyPress(key);
        EXPECT_EQ(key, c.kept);
    }

    EntryForm kept;
    kept.fill(1, QStringLiteral("C1"));
    const EntryGrid::RowTexts before = kept.entry->keep(1);
    kept.grid->setTextMatrix(1, colName, QStringLiteral("HALF DONE"));
    kept.grid->setRows(3);
    kept.entry->restore(before, true);
    EXPECT_EQ(kept.grid->TextMatrix(1, colName), QStringLiteral("HALF DONE")) << "a row came since";
    kept.entry->restore(before, false);
    EXPECT_EQ(kept.grid->TextMatrix(1, colName), QStringLiteral("C1 NAME"));
}

// A number column takes a key only where the text may still become a number
// of its kind: no digit past the hospital's limit, no third decimal in an
// amount, a separator only where a group of thousands can follow; a digit
// that replaces a selection counts as it reads.
TEST(EntryGrid, ANumberColumnTakesOnlyWhatItsKindMayBecome)
{
    setHospitalLimits({9999, 99999999.99, false});
    EntryForm form;
    const struct
    {
        int col;
        const char *inBox;
        int selected; ///< characters selected from the start
        int typed, kept;
    } cases[] = {
        {colQty, "999", 0, '9', '9'},         {colQty, "9999", 0, '9', 0},        {colQty, "9998", 0, '.', 0},
        {colQty, "9999", 4, '5', '5'},        {colQty, "12", 0, ',', 0},          {colQty, "9", 0, ',', ','},
        {colPrice, "99999999", 0, '9', 0},    {colPrice, "9999999", 0, '9', '9'}, {colPrice, "12.5", 0, '0', '0'},
        {colPrice, "12.50", 0, '1', 0},       {colPrice, "99999999.9", 0, '9', '9'}, {colPrice, "12,000", 0, '.', '.'},
        {colRemarks, "99999999999", 0, '9', '9'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "col " << c.col << " box " << c.inBox << " key " << char(c.typed));
        form.grid->setCol(c.col);
        form.box->setText(QString::fromLatin1(c.inBox));
        if (c.selected > 0)
            form.box->setSelection(0, c.selected);
        else
            form.box->end(false);
        int key = c.typed;
        form.entry->filterKeyPress(key);
        EXPECT_EQ(key, c.kept);
    }
    // A smaller limit takes fewer digits.
    setHospitalLimits({50, 1000, false});
    form.grid->setCol(colQty);
    form.box->setText(QStringLiteral("99"));
    form.box->end(false);
    int key = '9';
    form.entry->filterKeyPress(key);
    EXPECT_EQ(key, 0);
    setHospitalLimits({});
}

TEST(EntryGrid, F3DeletesWhereverTheFocusIsAndNoApostropheIsTyped)
{
    EntryForm form;
    int deletes = 0;
    EntryGrid::previewKeys(&form, QStringLiteral("EntryForm.Form_KeyDown"), [&deletes] { ++deletes; });
    form.show();
    form.entry->place(1, colCode);
    QTest::keyClick(form.box, Qt::Key_F3);
    QTest::keyClick(form.grid, Qt::Key_F3);
    EXPECT_EQ(deletes, 2);
    QTest::keyClicks(form.box, QStringLiteral("a'b"));
    EXPECT_EQ(form.box->text(), QStringLiteral("ab"));
}

// Where a form names the message for a value its column's kind refuses (a
// zero quantity), the save's reading of the cells and of an open box tells
// the form's words; every other refused value keeps the kind's words.
TEST(EntryGrid, AFormsOwnWordsForARefusedValueSpeakInPlaceOfTheKinds)
{
    const QString own = QStringLiteral("Item cannot be Zero(0) quantity.");
    struct Case
    {
        const char *name;
        const char *cell;  ///< the quantity cell as the program left it
        const char *typed; ///< typed into the box over it and left open; "" none
        bool ownWords;
    } cases[] = {
        {"a zero in the cell", "0", "", true},
        {"a zero typed and left open", "", "0", true},
        {"a value the form leaves unnamed", "1.5", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        EntryForm form;
        form.show();
        form.entry->setOwnWords(colQty, {[](const QString &text) { return text == QLatin1String("0"); }, own, vbCritical});
        form.fill(1, QStringLiteral("A1"));
        form.grid->setTextMatrix(1, colQty, QLatin1String(c.cell));
        form.grid->setRow(1);
        form.grid->setCol(colCode);
        form.entry->hide();
        if (*c.typed) {
            form.grid->setCol(colQty);
            ASSERT_TRUE(form.entry->place(1, colQty));
            form.box->setFocus();
            QTest::keyClicks(form.box, QLatin1String(c.typed));
        }
        script.answer(vbOK);
        EXPECT_TRUE(form.entry->refusesNumberCells());
        ASSERT_EQ(script.shown().size(), 1);
        const ShownDialog &told = script.shown().first();
        if (c.ownWords) {
            EXPECT_EQ(told.text, own);
            EXPECT_EQ(told.icon, vbCritical);
        } else {
            EXPECT_TRUE(told.text.startsWith(QStringLiteral("Please enter the "))) << told.text.toStdString();
        }
        EXPECT_EQ(form.grid->Col(), int(colQty)) << "the nurse is put on the cell";
    }
}

// Enter on a box that refused a key the form names (a "0" typed over the
// offered quantity) tells the form's words, as the save does, and offers the
// box's value again, so that the nurse's next keys replace it; a key the form
// leaves unnamed keeps the kind's words on the box and asks nothing.
TEST(EntryGrid, EnterOnARefusedValueTheFormNamesTellsTheFormsWords)
{
    const QString own = QStringLiteral("Quantity should be greater than zero(0).");
    struct Case
    {
        const char *typed;
        bool ownWords;
    } cases[] = {{"0", true}, {"a", false}, {"-", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        DialogScript script;
        EntryForm form;
        form.show();
        form.entry->setOwnWords(colQty, {[](const QString &text) { return text == QLatin1String("0"); }, own, vbInformation});
        form.fill(1, QStringLiteral("A1"));
        form.grid->setRow(1);
        form.grid->setCol(colQty);
        ASSERT_TRUE(form.entry->place(1, colQty));
        QTest::keyClicks(form.box, QLatin1String(c.typed));
        NumberField &typed = form.entry->entry().numbers();
        ASSERT_TRUE(typed.isMarked());
        ASSERT_EQ(form.box->text(), QStringLiteral("1"));
        if (c.ownWords)
            script.answer(vbOK);
        QTest::keyClick(form.box, Qt::Key_Return);
        EXPECT_EQ(form.box->text(), QStringLiteral("1")) << "the box keeps what stood before the refused key";
        EXPECT_EQ(form.grid->TextMatrix(1, colQty), QStringLiteral("1"));
        EXPECT_EQ(QApplication::focusWidget(), form.box);
        if (!c.ownWords) {
            EXPECT_TRUE(script.shown().isEmpty());
            EXPECT_EQ(typed.refusal(), typed.words());
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().first().text, own);
        EXPECT_EQ(script.shown().first().icon, int(vbInformation));
        EXPECT_EQ(script.shown().first().title, QStringLiteral("Notification"));
        // Told and answered, the box refuses nothing any more: its frame
        // and the words beside it go with the message, and the value
        // offered is hers to replace.
        EXPECT_FALSE(typed.isMarked());
        EXPECT_FALSE(form.box->styleSheet().contains(QLatin1String("border"))) << form.box->styleSheet().toStdString();
        EXPECT_TRUE(typed.refusal().isEmpty());
        for (const QLabel *words : form.findChildren<QLabel *>(QStringLiteral("numberWords")))
            EXPECT_FALSE(words->isVisible());
        EXPECT_EQ(form.box->selectedText(), QStringLiteral("1"));
        QTest::keyClicks(form.box, QStringLiteral("2"));
        EXPECT_EQ(form.box->text(), QStringLiteral("2"));
        EXPECT_FALSE(typed.isMarked());
    }
}

/// A form whose remarks are free text, its grid's handlers connected as the
/// request entries connect them: the box over the cell entered, taken off
/// the cell left (leaveCell()), the grid's scroll followed, Home, End, Up
/// and Down walking.
class FreeTextForm : public EntryForm
{
public:
    FreeTextForm() : EntryForm(freeRemarks())
    {
        entry->connectHandlers(this, &FreeTextForm::enterCell, &FreeTextForm::leaveCell, &FreeTextForm::keyDown,
                               &FreeTextForm::keyPress);
        // Beside the grid's rows, where a form's buttons stand.
        button = make<QPushButton>(this, "cmdClose", "&Close");
        button->setGeometry(780, 250, 100, 30);
    }
    static EntryColumns freeRemarks()
    {
        EntryColumns table = requestLines();
        table[colRemarks] = freeText(table[colRemarks]);
        return table;
    }
    void enterCell() { entry->enterCell(); }
    void leaveCell() { entry->leaveCell(colKey); }
    void keyDown(int &key, int)
    {
        if (entry->keyDown(key, colCode, colRemarks) == EntryGrid::Key::Moved)
            entry->enterCell();
    }
    void keyPress(int &key) { entry->filterKeyPress(key); }
    QPushButton *button = nullptr;
};

// Typed over a free-text cell and left without Enter, by a click on another
// cell, a key that moves the cursor, a scroll of the grid, the save's
// reading of the open box or the keyboard going to a button: the cell
// holds what she typed, nothing is said. A code cell's typing is its Enter
// step's alone (a look-up, a pick list): none of these takes it.
TEST(EntryGrid, FreeTextLeftOpenIsTakenWhateverLeavesItsCellAndACodeIsNot)
{
    DialogScript script;
    const struct
    {
        const char *way;
        std::function<void(FreeTextForm &)> leave;
    } ways[] = {
        {"a click on another cell",
         [](FreeTextForm &form) {
             QTest::mouseClick(form.grid->inputWidget(1), Qt::LeftButton, {}, form.grid->cellPoint(1, colQty));
         }},
        {"Down", [](FreeTextForm &form) { QTest::keyClick(form.box, Qt::Key_Down); }},
        {"Home", [](FreeTextForm &form) { QTest::keyClick(form.box, Qt::Key_Home); }},
        {"a scroll of the grid", [](FreeTextForm &form) { emit form.grid->Scroll(); }},
        {"the save", [](FreeTextForm &form) { EXPECT_FALSE(form.entry->refusesOpenBox()); }},
        {"the keyboard going to a button", [](FreeTextForm &form) { form.button->setFocus(); }},
    };
    const struct
    {
        int col;
        const char *typed;
        bool taken;
    } cells[] = {
        // Wider than the column: the cell written widens it.
        {colRemarks, "left arm not right, daily wash", true},
        {colCode, "C9", false},
    };
    for (const auto &cell : cells) {
        for (const auto &way : ways) {
            SCOPED_TRACE(testing::Message() << way.way << ", column " << cell.col);
            FreeTextForm form;
            form.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            form.grid->setRows(4);
            for (int row = 1; row <= 2; ++row)
                form.fill(row, QStringLiteral("C") + QString::number(row));
            form.grid->setTextMatrix(3, colNo, QStringLiteral("3"));
            form.grid->setRow(2);
            form.grid->setCol(cell.col);
            ASSERT_TRUE(form.box->isVisible());
            const QString held = form.grid->TextMatrix(2, cell.col);
            form.box->setFocus();
            form.box->selectAll();
            QTest::keyClicks(form.box, QLatin1String(cell.typed));
            const QString typed = form.box->text();
            ASSERT_FALSE(typed.isEmpty());
            way.leave(form);
            EXPECT_EQ(form.grid->TextMatrix(2, cell.col), cell.taken ? typed : held);
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            // A box still open stands over its own cell as the columns now
            // lie, not across the next one with the text peeking out.
            // The columns are laid when control is back in the event loop,
            // and the box follows once they are.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            if (form.box->isVisible() && form.grid->Row() == 2 && form.grid->Col() == cell.col) {
                const QRect over = form.grid->cellRect(2, cell.col);
                // Just inside the cell's lines, as place() lays it.
                const QRect box = form.box->geometry();
                EXPECT_TRUE(box.left() >= over.left() && box.left() <= over.left() + 4
                            && box.right() <= over.right() + 2)
                    << "cell " << over.x() << "+" << over.width() << ", box " << form.box->x() << "+"
                    << form.box->width();
            }
        }
    }
}

} // namespace entry_grid_test
