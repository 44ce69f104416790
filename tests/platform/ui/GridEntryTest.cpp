// The entry box of the keyboard-driven entry forms, over a grid of its own:
// where it may be laid, what typing becomes, and what Enter, the arrows and
// Escape do to the cells and rows.

#include "ScriptFailures.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/GridEntry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The unity build compiles this file with the other tests of the form kit:
// its helpers and cases keep to a namespace of their own.
namespace grid_entry_test {

using namespace ui;

enum EntryColumn { colNo, colCode, colName, colQty, colRemarks, colKey };

/// An entry form as the request and charge forms lay theirs out: No, CODE,
/// NAME (filled by the form, locked), QTY (digits, two at most), REMARKS,
/// and a hidden key column.
class EntryForm : public Form
{
public:
    EntryForm()
    {
        grid = make<FlexGrid>(this, "mshflexEntry");
        box = make<QLineEdit>(this, "txtEntry");
        layout::Column { grid }.attachTo(this);
        resize(900, 300);
        grid->setRows(2);
        grid->setCols(6);
        grid->setFormatString(QStringLiteral(" |<CODE   |<NAME            |<QTY|<REMARKS      |KEY"));
        grid->setColWidth(colKey, 0);
        grid->setTextMatrix(1, colNo, QStringLiteral("1"));
        entry = new GridEntry(grid, box, GridEntry::Automatic, this);
        entry->setLocked(colName, true);
        entry->setNumberKind(colQty, &ui::kinds::quantity(), QStringLiteral("quantity"));
        entry->setMaxLength(colCode, 6);
        entry->setMaxLength(colQty, 2);
    }

    void showAndPlace(int row = 1, int col = colCode)
    {
        show();
        QApplication::setActiveWindow(this);
        QApplication::processEvents();
        grid->setCol(col);
        grid->setRow(row);
        entry->place(row, col);
    }

    /// Types `text` into the box and presses Enter.
    void enter(const QString &text)
    {
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = colNo; c <= colRemarks; ++c)
            cells << grid->TextMatrix(r, c);
        return cells;
    }

    FlexGrid *grid = nullptr;
    QLineEdit *box = nullptr;
    GridEntry *entry = nullptr;
};

TEST(GridEntry, TheBoxIsLaidOnlyOverCellsThatTakeInput)
{
    EntryForm form;
    form.grid->setRows(3);
    form.grid->setTextMatrix(1, colCode, QStringLiteral("CBC"));
    // A row without a code takes input only in its code.
    form.entry->setCanPlace([&form](int row, int col) {
        return col == colCode || !form.grid->TextMatrix(row, colCode).isEmpty();
    });
    const struct
    {
        int row, col;
        bool placed;
    } cases[] = {
        {1, colCode, true},      {1, colQty, true},      {1, colRemarks, true},
        {0, colCode, false},     // the header
        {3, colCode, false},     // past the last row
        {1, colNo, false},       // the row numbers
        {1, colName, false},     // locked
        {1, colKey, false},      // hidden
        {1, 6, false},           // past the last column
        {-1, colCode, false},    {2, colCode, true},
        {2, colQty, false},      // the form's own rule
    };
    form.showAndPlace();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col);
        EXPECT_EQ(form.entry->canPlace(c.row, c.col), c.placed);
        form.grid->setTextMatrix(1, colRemarks, QStringLiteral("NPO"));
        EXPECT_EQ(form.entry->place(c.row, c.col), c.placed);
        EXPECT_EQ(form.box->isVisible(), c.placed);
        if (c.placed) {
            // Over its cell, with the cell's text selected and the column's limit.
            const QRect cell(form.grid->mapTo(&form, form.grid->cellRect(c.row, c.col).topLeft()),
                             form.grid->cellRect(c.row, c.col).size());
            EXPECT_TRUE(cell.contains(form.box->geometry().center()));
            EXPECT_EQ(form.box->text(), form.grid->TextMatrix(c.row, c.col));
            EXPECT_EQ(form.box->selectedText(), form.box->text());
            EXPECT_EQ(form.box->maxLength(), c.col == colCode ? 6 : 32767);
        } else {
            EXPECT_EQ(form.box->text(), QString()) << "a hidden box keeps nothing";
        }
    }

    // The next and previous columns that take input pass over the others.
    EXPECT_EQ(form.entry->nextColumn(1, colCode, 1), colQty);
    EXPECT_EQ(form.entry->nextColumn(1, colRemarks, 1), -1);
    EXPECT_EQ(form.entry->nextColumn(1, colQty, -1), colCode);
    EXPECT_EQ(form.entry->nextColumn(1, colCode, -1), -1);
    EXPECT_EQ(form.entry->nextColumn(2, colCode, 1), -1);
    form.entry->setEditableColumns(colCode, colQty);
    EXPECT_EQ(form.entry->nextColumn(1, colQty, 1), -1);
    EXPECT_FALSE(form.entry->canPlace(1, colRemarks));
}

TEST(GridEntry, TypedCharactersFollowTheirColumnsRules)
{
    EntryForm form;
    const struct
    {
        int col;
        bool upperCase;
        int typed, kept;
    } cases[] = {
        {colQty, true, '7', '7'},   {colQty, true, '.', 0},     {colQty, true, '/', 0},
        {colQty, true, 'a', 0},     {colQty, true, '-', 0},     {colQty, true, ' ', 0},
        {colQty, true, 8, 8},       // backspace still erases
        {colQty, true, 13, 13},     {colQty, true, 27, 27},
        {colCode, true, 'a', 'A'},  {colCode, true, 'Z', 'Z'},  {colCode, true, '1', '1'},
        {colCode, true, u'\u00e9', u'\u00c9'},
        {colCode, true, u'\u00df', u'\u00df'}, // no one-letter capital: left as typed
        {colCode, true, '\'', '\''}, // the apostrophe is the form's to refuse
        {colCode, false, 'a', 'a'}, {colRemarks, false, 'q', 'q'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "col " << c.col << " key " << c.typed);
        form.grid->setCol(c.col);
        form.entry->setUpperCase(c.upperCase);
        int key = c.typed;
        form.entry->filterKeyPress(key);
        EXPECT_EQ(key, c.kept);
    }
}

TEST(GridEntry, EnterCommitsMovesOnAndAddsARowOnceTheRowIsComplete)
{
    EntryForm form;
    QList<int> committed;
    QObject::connect(form.entry, &GridEntry::Committed, [&committed](int row, int col) { committed << row * 10 + col; });
    // The form fills the name from the code and refuses an unknown one.
    QObject::connect(form.entry, &GridEntry::Validate, [&form](int row, int col, QString &text, bool &cancel) {
        if (col != colCode)
            return;
        if (text == QStringLiteral("XX")) {
            cancel = true;
            return;
        }
        text = text.trimmed();
        form.grid->setTextMatrix(row, colName, QStringLiteral("NAME OF ") + text);
    });
    form.showAndPlace();

    QTest::keyClicks(form.box, QStringLiteral("cbc1234"));
    EXPECT_EQ(form.box->text(), QStringLiteral("CBC123")) << "upper-cased, six at most";
    form.enter(QStringLiteral("XX"));
    EXPECT_EQ(form.grid->TextMatrix(1, colCode), QString()) << "refused: nothing written";
    EXPECT_EQ(form.grid->Col(), colCode);
    EXPECT_EQ(form.box->text(), QStringLiteral("XX")) << "the box keeps what was typed";

    form.enter(QStringLiteral(" CBC "));
    EXPECT_EQ(form.row(1), (QStringList{"1", "CBC", "NAME OF CBC", "", ""}));
    EXPECT_EQ(form.grid->Col(), colQty) << "the locked name is passed over";
    EXPECT_EQ(form.grid->Rows(), 2) << "not complete yet";
    form.enter(QStringLiteral("2"));
    EXPECT_EQ(form.grid->Col(), colRemarks);
    EXPECT_EQ(form.grid->Rows(), 2) << "the remarks are still to come";
    form.enter(QStringLiteral("FASTING"));
    // Complete: a numbered blank row follows, and Enter went on to its code.
    ASSERT_EQ(form.grid->Rows(), 3);
    EXPECT_EQ(form.row(2), (QStringList{"2", "", "", "", ""}));
    EXPECT_EQ(form.grid->Row(), 2);
    EXPECT_EQ(form.grid->Col(), colCode);
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(committed, (QList<int>{11, 13, 14}));

    form.enter(QStringLiteral("FBS"));
    form.enter(QStringLiteral("1"));
    form.enter(QStringLiteral("AM"));
    EXPECT_EQ(form.row(2), (QStringList{"2", "FBS", "NAME OF FBS", "1", "AM"}));
    ASSERT_EQ(form.grid->Rows(), 4);
    EXPECT_EQ(form.grid->Row(), 3);

    // Enter in the last cell of the grid, its row not complete, stays there.
    form.grid->setCol(colRemarks);
    form.enter(QStringLiteral("LAST"));
    EXPECT_EQ(form.grid->Rows(), 4);
    EXPECT_EQ(form.grid->Row(), 3);
    EXPECT_EQ(form.grid->Col(), colRemarks);
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(form.box->text(), QStringLiteral("LAST"));
}

TEST(GridEntry, AQuantityOfferedAfterAPickListIsReplacedByWhatIsTyped)
{
    EntryForm form;
    // As the entry forms do, the box takes its column's maximum length
    // again whenever it gets the focus.
    struct GotFocus : QObject
    {
        EntryForm *form;
        explicit GotFocus(EntryForm *f) : form(f) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn)
                form->box->setMaxLength(form->entry->maxLength(form->grid->Col()));
            return false;
        }
    } gotFocus(&form);
    form.box->installEventFilter(&gotFocus);
    // A code that is not known opens a real pick list, shown modally and
    // closed by Enter on its chosen line; the form fills the row from it
    // and offers a quantity of 1.
    QObject::connect(form.entry, &GridEntry::Validate, [&form](int row, int col, QString &text, bool &) {
        if (col != colCode)
            return;
        QDialog pickList(&form);
        pickList.setObjectName(QStringLiteral("frmCodeSearch"));
        auto *lines = new QListWidget(&pickList);
        lines->addItems({QStringLiteral("NEBULIZATION")});
        lines->setCurrentRow(0);
        QObject::connect(lines, &QListWidget::itemActivated, &pickList, &QDialog::accept);
        QTimer::singleShot(0, lines, [lines] {
            QTest::keyPress(lines, Qt::Key_Return);
            QTest::keyRelease(lines, Qt::Key_Return);
        });
        ASSERT_EQ(showModal(pickList), QDialog::Accepted);
        text = QStringLiteral("NSNEB");
        form.grid->setTextMatrix(row, colName, lines->currentItem()->text());
        form.grid->setTextMatrix(row, colQty, QStringLiteral("1"));
    });
    form.showAndPlace();

    QTest::keyClicks(form.box, QStringLiteral("ns-neb"));
    QTest::keyClick(form.box, Qt::Key_Return);
    ASSERT_EQ(form.grid->Col(), colQty);
    // The form's window comes back to the front: the box gets the focus.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.box->hasFocus(); }));
    EXPECT_EQ(form.box->text(), QStringLiteral("1"));
    EXPECT_EQ(form.box->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(form.box, QStringLiteral("2"));
    EXPECT_EQ(form.box->text(), QStringLiteral("2"));
    QTest::keyClick(form.box, Qt::Key_Return);
    EXPECT_EQ(form.row(1), (QStringList{"1", "NSNEB", "NEBULIZATION", "2", ""}));

    // Once the nurse moves the cursor herself, what she types goes where
    // she put it.
    form.grid->setCol(colQty);
    ASSERT_EQ(form.box->selectedText(), QStringLiteral("2"));
    QTest::keyClick(form.box, Qt::Key_End);
    form.box->setMaxLength(2);
    QTest::keyClicks(form.box, QStringLiteral("5"));
    EXPECT_EQ(form.box->text(), QStringLiteral("25"));
}

TEST(GridEntry, AnOfferedTextWiderThanItsBoxShowsItsBeginning)
{
    // The box offers the cell's text all selected, to be typed over; a
    // remark wider than the box shows its beginning, as the cell does, not
    // its end.
    EntryForm form;
    const QString remark =
        QStringLiteral("GIVE WITH MEALS, HOLD IF SYSTOLIC BELOW 90 OR PULSE BELOW 60, RECHECK BLOOD PRESSURE AFTER ONE HOUR");
    form.grid->setTextMatrix(1, colRemarks, remark);
    form.showAndPlace(1, colRemarks);
    ASSERT_TRUE(form.box->isVisible());
    ASSERT_GT(form.box->fontMetrics().horizontalAdvance(remark), form.box->width());
    EXPECT_EQ(form.box->selectedText(), remark);
    EXPECT_EQ(form.box->cursorPosition(), 0);
    // Her own moves and keys are as in any box: End goes to the end, and
    // what she types replaces the offer.
    QTest::keyClick(form.box, Qt::Key_End);
    EXPECT_EQ(form.box->cursorPosition(), remark.size());
    form.entry->place(1, colRemarks);
    QTest::keyClicks(form.box, QStringLiteral("PRN"));
    EXPECT_EQ(form.box->text(), QStringLiteral("PRN"));
}

TEST(GridEntry, ArrowsChangeRowsAndEscapeThrowsTheTypingAwayWithoutLeavingTheForm)
{
    EntryForm form;
    form.grid->setRows(4);
    for (int row = 1; row <= 3; ++row) {
        form.grid->setTextMatrix(row, colNo, QString::number(row));
        form.grid->setTextMatrix(row, colCode, QStringLiteral("C%1").arg(row));
    }
    form.showAndPlace(2, colCode);
    const struct
    {
        Qt::Key key;
        int row;
    } moves[] = {{Qt::Key_Up, 1}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 3}, {Qt::Key_Down, 3}};
    for (const auto &m : moves) {
        QTest::keyClick(form.box, m.key);
        EXPECT_EQ(form.grid->Row(), m.row);
        EXPECT_EQ(form.box->text(), QStringLiteral("C%1").arg(m.row)) << "the box follows the current cell";
    }

    form.box->setText(QStringLiteral("TYPED"));
    QTest::keyClick(form.box, Qt::Key_Escape);
    EXPECT_EQ(form.box->text(), QStringLiteral("C3"));
    EXPECT_EQ(form.grid->TextMatrix(3, colCode), QStringLiteral("C3"));
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_TRUE(form.isVisible()) << "Escape in the box is the box's, not the form's";
}

TEST(GridEntry, RemovingRowsRenumbersAndKeepsOneBlankRow)
{
    EntryForm form;
    form.grid->setRows(4);
    for (int row = 1; row <= 3; ++row) {
        form.grid->setTextMatrix(row, colNo, QString::number(row));
        form.grid->setTextMatrix(row, colCode, QStringLiteral("C%1").arg(row));
        form.grid->setTextMatrix(row, colQty, QStringLiteral("1"));
    }
    form.showAndPlace(1, colCode);
    form.entry->removeRow(1);
    ASSERT_EQ(form.grid->Rows(), 3);
    EXPECT_EQ(form.row(1), (QStringList{"1", "C2", "", "1", ""}));
    EXPECT_EQ(form.row(2), (QStringList{"2", "C3", "", "1", ""}));
    EXPECT_TRUE(form.box->isVisible());
    EXPECT_EQ(form.box->text(), form.grid->TextMatrix(form.grid->Row(), form.grid->Col()));

    form.entry->removeRow(2);
    form.entry->removeRow(1);
    ASSERT_EQ(form.grid->Rows(), 2) << "one row stays";
    EXPECT_EQ(form.row(1), (QStringList{"1", "", "", "", ""}));

    // Rows are complete by the default rule when every cell that takes input is filled.
    EXPECT_FALSE(form.entry->isComplete(1));
    for (int col : {colCode, colQty, colRemarks})
        form.grid->setTextMatrix(1, col, QStringLiteral("1"));
    EXPECT_TRUE(form.entry->isComplete(1)) << "the locked name and the hidden key are not asked for";
    EXPECT_FALSE(form.entry->isComplete(0));
    EXPECT_FALSE(form.entry->isComplete(2));
    EXPECT_TRUE(form.entry->appendRowIfComplete(1));
    EXPECT_EQ(form.row(2), (QStringList{"2", "", "", "", ""}));
    EXPECT_FALSE(form.entry->appendRowIfComplete(1)) << "the blank last row is not complete";

    form.entry->setNumberRows(false);
    form.grid->setTextMatrix(2, colNo, QString());
    form.entry->renumber();
    EXPECT_EQ(form.grid->TextMatrix(2, colNo), QString());
}

} // namespace grid_entry_test
