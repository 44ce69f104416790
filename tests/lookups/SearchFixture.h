#pragma once

#include "LookupsFixture.h"

#include "lookups/modStartSearch.h"
#include "platform/ui/FlexGrid.h"

#include <QStringList>
#include <QTest>

/// The search dialogs' tests: the demo hospital's rows, and the searcher and
/// the dialogs' kept values as a fresh start leaves them.
class SearchTest : public LookupsTest
{
protected:
    SearchTest() : LookupsTest(true) { modStart::resetSearchGlobalsForTests(); }
    ~SearchTest() override
    {
        ui::Forms::unloadAll();
        modStart::resetSearchGlobalsForTests();
    }

    /// The texts of one column, from row 1 to the last row.
    static QStringList column(const ui::FlexGrid &grid, int col)
    {
        QStringList texts;
        for (int row = 1; row < grid.Rows(); ++row)
            texts << grid.TextMatrix(row, col);
        return texts;
    }

    /// A real click on a cell.
    static void click(ui::FlexGrid &grid, int row, int col)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, col));
    }

    /// A real double-click on a cell (pressed first, as a hand does).
    static void doubleClick(ui::FlexGrid &grid, int row, int col)
    {
        QWidget *target = grid.inputWidget(row);
        const QPoint point = grid.cellPoint(row, col);
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
    }
};
