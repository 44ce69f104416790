#pragma once

// The ways a nurse leaves a number she typed over an entry grid's cell
// without Enter, walked over a table of entry grids: a click on another
// cell, an arrow key, a scroll of the grid and Tab. Whatever moves the cell,
// the number goes into it as Enter takes it (shown in the cell, which is
// what the save writes), or the form's step refuses it in words and the
// cell keeps what it held; never dropped unseen. Then the keys that may
// have nowhere to go (Left, Right, Home, End, Up on the first line, Down on
// the last): one that moves nothing leaves her number in the box (Left and
// Right moving in it, so that a digit typed next goes where she put the
// cursor), one that moves takes it into its cell; the cell's old value
// never comes back over it.

#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

/// One entry grid of the table: a form opened with a line whose number cell
/// takes typing.
struct NumberCellCase
{
    const char *name;
    /// Opens the form, puts the cursor on the line's number cell (the box
    /// shown over it, offering what the cell holds) and runs the step on it
    /// while it is shown; closes it afterwards without a question.
    std::function<void(const std::function<void(ui::FlexGrid &grid, QLineEdit &box)> &step)> open;
    /// The line's row and its number column.
    int row;
    int col;
    /// Another cell of the same row a click goes to.
    int otherCol;
    /// A number the line takes, and how its cell then shows it.
    QString typed;
    QString shown;
    /// A number the form's step refuses, and its words (none: every number
    /// of the kind is taken).
    QString refused = {};
    QString refusal = {};
    /// The key that moves the cursor off the cell.
    Qt::Key moveKey = Qt::Key_Down;
    /// Tab keeps the keyboard in the entry (the item entry forms); elsewhere
    /// it moves on through the window.
    bool tabStays = true;
    /// Left moves the cursor in what she typed, a digit typed next going in
    /// before the last one.
    bool mendsWithLeft = true;
};

/// How the cursor leaves the cell.
enum class CellLeave { Click, MoveKey, Scroll };

inline const char *nameOf(CellLeave way)
{
    switch (way) {
    case CellLeave::Click: return "a click on another cell";
    case CellLeave::MoveKey: return "a key that moves the cursor";
    case CellLeave::Scroll: return "a scroll of the grid";
    }
    return "";
}

/// Types `text` over the number the box offers, as the nurse does: the
/// offered text all selected, her keys replace it.
inline void typeOver(QLineEdit &box, const QString &text)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, text);
}

/// Leaves the cell the box lies on by `way`, as the nurse does.
inline void leaveCell(ui::FlexGrid &grid, QLineEdit &box, const NumberCellCase &c, CellLeave way)
{
    const int row = c.row, otherCol = c.otherCol;
    switch (way) {
    case CellLeave::Click:
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, otherCol));
        break;
    case CellLeave::MoveKey:
        QTest::keyClick(&box, c.moveKey);
        break;
    case CellLeave::Scroll:
        // What a wheel notch or the scroll bar raises; the grid of a test
        // holds too few rows to move.
        emit grid.Scroll();
        break;
    }
}

/// The keys that may find nowhere to go from the case's cell: each leaves
/// the number typed in the box (the cell where it was) or takes it into its
/// cell as Enter would; none puts the cell's old value back. Left then a
/// digit mends the number where the cursor went.
inline void expectKeysThatMoveNothingKeepTheNumber(ui::DialogScript &script, const NumberCellCase &c)
{
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Down}) {
        SCOPED_TRACE(std::string(c.name) + ", key " + QKeySequence(key).toString().toStdString());
        script.clearShown();
        bool stayed = false;
        QString boxAfter, cellAfter, held;
        c.open([&](ui::FlexGrid &grid, QLineEdit &box) {
            held = grid.TextMatrix(c.row, c.col);
            typeOver(box, c.typed);
            ASSERT_EQ(box.text(), c.typed);
            QTest::keyClick(&box, key);
            stayed = grid.Row() == c.row && grid.Col() == c.col;
            boxAfter = box.isVisible() ? box.text() : QString();
            cellAfter = grid.TextMatrix(c.row, c.col);
        });
        if (stayed)
            EXPECT_TRUE(boxAfter == c.typed || cellAfter == c.shown)
                << "box " << boxAfter.toStdString() << ", cell " << cellAfter.toStdString() << ", held "
                << held.toStdString();
        else
            EXPECT_EQ(cellAfter, c.shown) << "held before: " << held.toStdString();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }

    // Left to mend a digit: the cursor moves in what she typed, and the
    // digit typed next goes in before the last one.
    if (c.typed.size() < 1 || !c.mendsWithLeft)
        return;
    SCOPED_TRACE(std::string(c.name) + ", Left to mend a digit");
    script.clearShown();
    QString mended;
    bool stayed = false;
    c.open([&](ui::FlexGrid &grid, QLineEdit &box) {
        typeOver(box, c.typed);
        QTest::keyClick(&box, Qt::Key_Left);
        stayed = grid.Row() == c.row && grid.Col() == c.col && box.isVisible();
        QTest::keyClicks(&box, QStringLiteral("1"));
        mended = box.text();
    });
    ASSERT_TRUE(stayed);
    QString expected = c.typed;
    expected.insert(expected.size() - 1, u'1');
    EXPECT_EQ(mended, expected);
}

/// Walks every way of leaving over every grid of the table: the number
/// typed and left lands in its cell, no word said; the number the step
/// refuses is told in its words and the cell keeps what it held. Tab from
/// the box of an item entry keeps the keyboard in the entry (the box or its
/// grid) with the typing where it was.
inline void expectEveryWayOfLeavingTakesTheNumber(ui::DialogScript &script, const std::vector<NumberCellCase> &table)
{
    for (const NumberCellCase &c : table) {
        for (const CellLeave way : {CellLeave::Click, CellLeave::MoveKey, CellLeave::Scroll}) {
            SCOPED_TRACE(std::string(c.name) + ", " + nameOf(way));
            script.clearShown();
            QString held, afterTyped;
            c.open([&](ui::FlexGrid &grid, QLineEdit &box) {
                ASSERT_TRUE(box.isVisible());
                ASSERT_EQ(grid.Row(), c.row);
                ASSERT_EQ(grid.Col(), c.col);
                held = grid.TextMatrix(c.row, c.col);
                typeOver(box, c.typed);
                ASSERT_EQ(box.text(), c.typed);
                leaveCell(grid, box, c, way);
                afterTyped = grid.TextMatrix(c.row, c.col);
            });
            EXPECT_EQ(afterTyped, c.shown) << "held before: " << held.toStdString();
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();

            if (c.refused.isEmpty())
                continue;
            script.clearShown();
            QString afterRefused;
            c.open([&](ui::FlexGrid &grid, QLineEdit &box) {
                held = grid.TextMatrix(c.row, c.col);
                typeOver(box, c.refused);
                script.answer(ui::vbOK);
                leaveCell(grid, box, c, way);
                afterRefused = grid.TextMatrix(c.row, c.col);
            });
            EXPECT_EQ(afterRefused, held);
            EXPECT_EQ(script.messages(), QStringList{c.refusal});
        }

        expectKeysThatMoveNothingKeepTheNumber(script, c);

        if (!c.tabStays)
            continue;
        SCOPED_TRACE(std::string(c.name) + ", Tab");
        script.clearShown();
        bool staysInEntry = false;
        QString boxAfterTab, focusName;
        c.open([&](ui::FlexGrid &grid, QLineEdit &box) {
            // Focus moves only in the window in front.
            box.window()->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box.window()));
            typeOver(box, c.typed);
            QTest::keyClick(&box, Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            staysInEntry = focus == &box || (focus && (focus == &grid || grid.isAncestorOf(focus)));
            focusName = focus ? focus->objectName() : QStringLiteral("no focus");
            boxAfterTab = box.isVisible() ? box.text() : grid.TextMatrix(c.row, c.col);
        });
        EXPECT_TRUE(staysInEntry) << focusName.toStdString();
        EXPECT_EQ(boxAfterTab, c.typed);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }
}

} // namespace testsupport
