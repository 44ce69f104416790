// A list painted anew keeps the nurse's row by its key: the row chosen, its
// highlight and its place on the screen follow her row wherever the answer
// puts it; her row gone, nothing is chosen, and Enter and a double-click
// act on nothing. A double-click acts on the row pressed, by its key, even
// when a repaint lands between its two presses.

#include "platform/ui/FlexGrid.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

struct KeptChoiceTest : ::testing::Test
{
    void SetUp() override
    {
        grid = std::make_unique<FlexGrid>();
        grid->setRowSelection(true);
        grid->resize(500, 200);
        grid->setCols(3);
        grid->show();
        QObject::connect(grid.get(), &FlexGrid::DblClick, [this] { acted << grid->TextMatrix(grid->chosenRow(), 1); });
        QObject::connect(grid.get(), &FlexGrid::KeyPress, [this](int &key) {
            if (key == 13)
                acted << grid->TextMatrix(grid->chosenRow(), 1);
        });
        paint(ids(1, 40));
    }

    static QStringList ids(int first, int last)
    {
        QStringList list;
        for (int n = first; n <= last; ++n)
            list << QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0'));
        return list;
    }

    /// The list painted anew as a window paints it: every row written over,
    /// and its first row set current, as the paint of a new list does.
    void paint(const QStringList &rows, bool anew = false)
    {
        KeptChoice kept(*grid, FlexGrid::keyColumns({1}));
        if (anew)
            kept.anew();
        grid->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            grid->setTextMatrix(r + 1, 1, rows[r]);
            grid->setTextMatrix(r + 1, 2, QStringLiteral("name of ") + rows[r]);
        }
        grid->setRow(1);
    }

    QString chosen() const { return grid->chosenRow() < 0 ? QString() : grid->TextMatrix(grid->chosenRow(), 1); }

    QList<int> highlighted() const
    {
        QList<int> rows;
        for (const QModelIndex &index : grid->view()->selectionModel()->selectedRows(1))
            rows << index.row() + 1;
        return rows;
    }

    int rowOf(const QString &id) const
    {
        for (int row = 1; row < grid->Rows(); ++row)
            if (grid->TextMatrix(row, 1) == id)
                return row;
        return -1;
    }

    std::unique_ptr<FlexGrid> grid;
    QStringList acted;
};

} // namespace

TEST_F(KeptChoiceTest, HerRowStaysChosenHighlightedAndInPlaceOrNothingIsChosen)
{
    struct Case
    {
        const char *name;
        QStringList answer;
        bool hersStays;
    };
    QStringList added = ids(1, 40);
    added.insert(3, QStringLiteral("P03A"));
    added.insert(0, QStringLiteral("P00"));
    QStringList removed = ids(1, 40);
    removed.removeAt(4);
    removed.removeAt(1);
    QStringList gone = ids(1, 40);
    gone.removeAll(QStringLiteral("P20"));
    const Case cases[] = {
        {"the same rows", ids(1, 40), true},
        {"rows added above hers", added, true},
        {"rows above hers gone", removed, true},
        {"her row gone", gone, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        paint(ids(1, 40), true);
        grid->setTopRow(15);
        QTest::mouseClick(grid->inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid->cellPoint(rowOf(QStringLiteral("P20")), 2));
        ASSERT_EQ(chosen(), QStringLiteral("P20"));
        const int y = grid->cellRect(grid->chosenRow(), 1).top();

        paint(c.answer);
        acted.clear();
        QTest::keyClick(grid->view(), Qt::Key_Return);
        if (c.hersStays) {
            EXPECT_EQ(chosen(), QStringLiteral("P20"));
            EXPECT_EQ(grid->Row(), rowOf(QStringLiteral("P20")));
            EXPECT_EQ(highlighted(), QList<int>{rowOf(QStringLiteral("P20"))});
            EXPECT_EQ(grid->cellRect(grid->chosenRow(), 1).top(), y) << "her row moved on the screen";
            EXPECT_EQ(acted, QStringList{QStringLiteral("P20")});
        } else {
            EXPECT_EQ(grid->chosenRow(), -1);
            EXPECT_EQ(highlighted(), QList<int>{});
            EXPECT_EQ(acted, QStringList{}) << "Enter acted with no row chosen";
            // The next paint keeps nothing chosen; her next key chooses again.
            paint(c.answer);
            EXPECT_EQ(grid->chosenRow(), -1);
            QTest::keyClick(grid->view(), Qt::Key_Down);
            EXPECT_GE(grid->chosenRow(), 1);
            EXPECT_EQ(highlighted(), QList<int>{grid->chosenRow()});
        }
    }
}

// A repaint between the two presses of a double-click moves her row, or
// takes it: the double-click acts on the row first pressed, by its key.
TEST_F(KeptChoiceTest, ADoubleClickActsOnTheRowPressedWhateverLandsBetweenItsPresses)
{
    struct Case
    {
        const char *name;
        QStringList answer;
        QStringList acted;
    };
    QStringList added = ids(1, 40);
    added.insert(0, QStringLiteral("P00"));
    QStringList gone = ids(1, 40);
    gone.removeAll(QStringLiteral("P03"));
    const Case cases[] = {
        {"the same rows", ids(1, 40), {QStringLiteral("P03")}},
        {"a row added above", added, {QStringLiteral("P03")}},
        {"her row gone", gone, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        paint(ids(1, 40), true);
        // At the top of the list nothing scrolls: the answer moves another
        // row under the pointer.
        const QPoint at = grid->cellPoint(3, 2);
        QTest::mouseClick(grid->inputWidget(1), Qt::LeftButton, Qt::NoModifier, at);
        paint(c.answer);
        // The ward list's highlight follows the pointer onto the row now
        // under it, another patient's.
        grid->setRow(3);
        acted.clear();
        QTest::mouseDClick(grid->inputWidget(1), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(chosen(), c.acted.value(0));
    }
}

// A new question (her search) starts on the first row of its answer.
TEST_F(KeptChoiceTest, ANewQuestionStartsOnItsFirstRow)
{
    QTest::mouseClick(grid->inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid->cellPoint(5, 2));
    ASSERT_EQ(chosen(), QStringLiteral("P05"));
    paint(ids(1, 40), true);
    EXPECT_EQ(chosen(), QStringLiteral("P01"));
}
