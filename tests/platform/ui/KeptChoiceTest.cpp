// A list painted anew keeps the nurse's row by its key: the row chosen, its
// highlight and its place on the screen follow her row wherever the answer
// puts it; her row gone, nothing is chosen, and Enter and a double-click
// act on nothing. A double-click acts on the row pressed, by its key, even
// when a repaint lands between its two presses.

#include "platform/ui/FlexGrid.h"

#include "PointerInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

struct KeptChoiceTest : ::testing::Test
{
    void SetUp() override { makeGrid(); }

    /// A list shown afresh, the pointer never yet over it.
    void makeGrid()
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
    void paint(const QStringList &rows, bool anew = false, bool asked = false)
    {
        KeptChoice kept(*grid, FlexGrid::keyColumns({1}));
        if (anew)
            kept.anew();
        if (asked)
            kept.asked();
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

    /// The key shown on the screen's `line`th row of the list (1 the top).
    QString shownAt(int line) const
    {
        const int place = grid->view()->verticalScrollBar()->value() + line - 1;
        const int modelRow = grid->view()->verticalHeader()->logicalIndex(place);
        return grid->view()->model()->index(modelRow, 1).data().toString();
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
        // Her own sort: the answer lands in its order at once.
        paint(c.answer, false, true);
        // The ward list's highlight follows the pointer onto the row now
        // under it, another patient's.
        grid->setRow(3);
        const QString before = chosen();
        acted.clear();
        QTest::mouseDClick(grid->inputWidget(1), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(acted, c.acted);
        EXPECT_EQ(chosen(), c.acted.isEmpty() ? before : c.acted.value(0));
    }
}

// Where the list cannot scroll to keep her row in its place (at its top, or
// a list its screen holds whole), an answer moves another row under the
// resting pointer. The highlight follows the pointer from one row's place to
// another, not a row moving under it: the pointer nudged chooses no one new,
// Enter acts on her row (on nothing when it left), and a double-click at her
// row's place, at once or after a double-click's time, opens no one; its
// press chooses the row there, highlighted for her to see. Where the list
// kept her row in its place, the double-click opens hers. The pointer moved
// into another row's place chooses that row, as ever.
TEST_F(KeptChoiceTest, ARowMovedUnderTheRestingPointerIsNeitherChosenNorOpened)
{
    testsupport::Pointer pointer;

    enum Change { RemovedAbove, AddedAbove, HersGone };
    int tried = 0;
    for (const bool fits : {false, true}) {
        const QStringList list = fits ? ids(1, 6) : ids(1, 40);
        for (const Change change : {RemovedAbove, AddedAbove, HersGone}) {
            for (const bool late : {false, true}) {
                const int herRow = 2 + tried++ % (fits ? 4 : 5);
                const QString hers = list[herRow - 1];
                SCOPED_TRACE(QStringLiteral("%1, her row %2, change %3, %4")
                                 .arg(fits ? "a list held whole" : "a list at its top")
                                 .arg(herRow)
                                 .arg(int(change))
                                 .arg(late ? "a double-click's time later" : "at once")
                                 .toStdString());
                makeGrid();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
                // The list's highlight follows the pointer, as the ward list's does.
                QObject::connect(grid.get(), &FlexGrid::MouseMove, grid.get(), [this](int, int, int, int) {
                    const int row = grid->enteredRow();
                    if (row >= 1 && row != grid->chosenRow())
                        grid->setRow(row);
                });
                QWidget *rows = grid->inputWidget(1);
                paint(list, true);
                QCoreApplication::processEvents(); // the list lays itself out
                ASSERT_EQ(grid->TopRow(), 1);
                if (fits)
                    ASSERT_EQ(grid->view()->verticalScrollBar()->maximum(), 0) << "the list does not fit";
                const QPoint at = grid->cellPoint(herRow, 2);
                pointer.moveTo(rows, at - QPoint(0, 30));
                pointer.moveTo(rows, at);
                pointer.click();
                ASSERT_EQ(chosen(), hers);

                QStringList answer = list;
                if (change == RemovedAbove)
                    answer.removeFirst();
                else if (change == AddedAbove)
                    answer.prepend(QStringLiteral("P00"));
                else
                    answer.removeAll(hers);
                // A paint she asked for (her sort): it moves rows at once.
                paint(answer, false, true);
                const auto patientAtPointer = [&] { return grid->TextMatrix(grid->view()->rowAt(pointer.in(rows).y()) + 1, 1); };
                const bool stillThere = patientAtPointer() == hers;
                EXPECT_EQ(stillThere, !fits && change == AddedAbove) << "the list scrolled otherwise than expected";
                const QString kept = change == HersGone ? QString() : hers;
                EXPECT_EQ(chosen(), kept);

                // Nudged by a pixel, then Enter.
                pointer.nudge();
                EXPECT_EQ(chosen(), kept) << "a nudge chose the row moved under the pointer";
                acted.clear();
                QTest::keyClick(grid->view(), Qt::Key_Return);
                EXPECT_EQ(acted, kept.isEmpty() ? QStringList{} : QStringList{kept});

                // The double-click aimed at her row's place.
                if (late)
                    QTest::qWait(QApplication::doubleClickInterval() + 100);
                acted.clear();
                const QString under = patientAtPointer();
                pointer.doubleClick();
                EXPECT_EQ(acted, stillThere ? QStringList{hers} : QStringList{});
                EXPECT_EQ(chosen(), stillThere ? under : kept) << "a press that opened no one changed her choice";
                EXPECT_EQ(highlighted(), kept.isEmpty() && !stillThere ? QList<int>{} : QList<int>{grid->chosenRow()});

                // Into the place of the row above: the highlight follows.
                pointer.moveTo(rows, grid->cellPoint(grid->view()->rowAt(pointer.in(rows).y()), 2));
                EXPECT_EQ(chosen(), patientAtPointer());
            }
        }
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

// ---- The list holds still under her hand

namespace {

/// Where her hand was when another station's change landed.
enum class Hand {
    Resting,   ///< on the list through the repaint
    CameBack,  ///< back from a workspace a moment before it
    LeftOnly,  ///< off the list, a second before it
};

/// The list as another station's change paints it.
enum class Change { LeftAbove, ArrivedAbove, HersLeft };

/// What she presses where her row stood.
enum class Press { DoubleClick, SecondDoubleClick, Return, Menu };

QStringList answerTo(const QStringList &list, Change change, const QString &hers)
{
    QStringList answer = list;
    switch (change) {
    case Change::LeftAbove:
        answer.removeAt(answer.indexOf(hers) - 1);
        break;
    case Change::ArrivedAbove:
        answer.insert(answer.indexOf(hers), hers + QStringLiteral("A"));
        break;
    case Change::HersLeft:
        answer.removeAll(hers);
        break;
    }
    return answer;
}

} // namespace

// Another station's discharge or admission lands while her hand is on the
// list (resting, back from a workspace, or off it a second before): no row
// moves on the screen. Her hand arriving 0.2 to 2 s after it (the program's
// clock stepped, not slept) finds at her row's place her row: a
// double-click, a second double-click, Return and the menu act on her, or,
// when she left the list, say so over the row and open no one. A list at
// its top (longer than the screen) and one its screen holds whole.
TEST_F(KeptChoiceTest, AChangeLandingUnderHerHandMovesNoRow)
{
    testsupport::Pointer pointer;
    QWidget elsewhere; // the toolbar, a workspace: somewhere not the list
    elsewhere.resize(200, 100);
    elsewhere.move(700, 0);
    elsewhere.show();
    int tried = 0;
    for (const bool fits : {false, true}) {
        const QStringList list = fits ? ids(1, 6) : ids(1, 40);
        for (const Hand hand : {Hand::Resting, Hand::CameBack, Hand::LeftOnly}) {
            for (const Change change : {Change::LeftAbove, Change::ArrivedAbove, Change::HersLeft}) {
                for (const Press press : {Press::DoubleClick, Press::SecondDoubleClick, Press::Return, Press::Menu}) {
                    const int herRow = 2 + tried % 4;
                    const qint64 arrivesAfter = QList<qint64>{200, 500, 1000, 2000}.at(tried % 4);
                    ++tried;
                    const QString hers = list[herRow - 1];
                    SCOPED_TRACE(QStringLiteral("%1, hand %2, change %3, press %4, arriving %5 ms after")
                                     .arg(fits ? "a list held whole" : "a list at its top")
                                     .arg(int(hand))
                                     .arg(int(change))
                                     .arg(int(press))
                                     .arg(arrivesAfter)
                                     .toStdString());
                    makeGrid();
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
                    grid->setRowNameColumns({1});
                    QStringList menuActed;
                    QObject::connect(grid.get(), &FlexGrid::MouseDown, grid.get(), [&](int button, int, int, int) {
                        if (button == vbRightButton && grid->MouseRow() >= 1 && !grid->pressUnseen())
                            menuActed << grid->TextMatrix(grid->MouseRow(), 1);
                    });
                    QWidget *rows = grid->inputWidget(1);
                    paint(list, true);
                    QCoreApplication::processEvents();
                    const QPoint at = grid->cellPoint(herRow, 2);
                    pointer.moveTo(rows, at);
                    pointer.click();
                    ASSERT_EQ(chosen(), hers);
                    if (hand != Hand::Resting) {
                        pointer.moveTo(&elsewhere, QPoint(50, 50));
                        FlexGrid::advanceHandClockForTests(hand == Hand::CameBack ? 60000 : 1000);
                    }
                    if (hand == Hand::CameBack) {
                        elsewhere.activateWindow();
                        QCoreApplication::processEvents();
                        grid->activateWindow();
                        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
                    }
                    ASSERT_TRUE(grid->handOnList());

                    const QStringList answer = answerTo(list, change, hers);
                    paint(answer);
                    QCoreApplication::processEvents();
                    const bool hersStays = change != Change::HersLeft;
                    EXPECT_EQ(grid->Rows() - 1, answer.size()) << "the rows of the window are the answer's";
                    // Every row she saw stands where she saw it.
                    for (int line = 1; line <= list.size() && line <= 8; ++line)
                        EXPECT_EQ(shownAt(line), list[line - 1]) << "line " << line << " moved";
                    EXPECT_EQ(chosen(), hersStays ? hers : QString());
                    EXPECT_EQ(grid->leftRows(),
                              change == Change::HersLeft    ? QStringList{hers}
                              : change == Change::LeftAbove ? QStringList{list[herRow - 2]}
                                                            : QStringList{});

                    // Her hand comes to her row's place.
                    FlexGrid::advanceHandClockForTests(arrivesAfter);
                    if (hand != Hand::Resting)
                        pointer.moveTo(rows, at);
                    acted.clear();
                    switch (press) {
                    case Press::DoubleClick:
                        pointer.doubleClick();
                        break;
                    case Press::SecondDoubleClick:
                        pointer.doubleClick();
                        FlexGrid::advanceHandClockForTests(1500);
                        pointer.doubleClick();
                        break;
                    case Press::Return:
                        QTest::keyClick(grid->view(), Qt::Key_Return);
                        break;
                    case Press::Menu:
                        pointer.click(Qt::RightButton);
                        break;
                    }
                    const QStringList opened = press == Press::Menu ? menuActed : acted;
                    if (hersStays) {
                        EXPECT_EQ(opened, QStringList(press == Press::SecondDoubleClick ? 2 : 1, hers));
                        EXPECT_EQ(chosen(), hers);
                    } else {
                        EXPECT_EQ(opened, QStringList{}) << "a row that left opened someone";
                        if (press != Press::Menu)
                            EXPECT_EQ(grid->leftTold(), hers + QStringLiteral(" is no longer on this list."));
                        EXPECT_EQ(chosen(), QString()) << "her choice went to a neighbour";
                    }
                }
            }
        }
    }
}

// The list takes the answer's order once she has been away from it for a
// moment, or at once when she asked (Refresh): rows that left go, rows
// that arrived take their places, and her row stays chosen by its key.
TEST_F(KeptChoiceTest, TheListTakesItsOrderWhenSheIsAwayOrAsks)
{
    testsupport::Pointer pointer;
    QWidget elsewhere;
    elsewhere.resize(200, 100);
    elsewhere.move(700, 0);
    elsewhere.show();
    for (const bool asks : {false, true}) {
        SCOPED_TRACE(asks ? "Refresh" : "away");
        makeGrid();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->setRowNameColumns({2});
        paint(ids(1, 6), true);
        QCoreApplication::processEvents();
        pointer.moveTo(grid->inputWidget(1), grid->cellPoint(4, 2));
        pointer.click();
        ASSERT_EQ(chosen(), QStringLiteral("P04"));
        QStringList answer = ids(1, 6);
        answer.removeAt(1);
        answer.insert(0, QStringLiteral("P00"));
        paint(answer);
        ASSERT_TRUE(grid->holdingStill());
        EXPECT_EQ(grid->leftRows(), QStringList{QStringLiteral("P02")});
        EXPECT_EQ(grid->leftRowWords(0), QStringLiteral("name of P02 is no longer on this list."));
        // Still on the list, or just off it: nothing moves.
        EXPECT_FALSE(grid->settleIfAway());
        pointer.moveTo(&elsewhere, QPoint(50, 50));
        FlexGrid::advanceHandClockForTests(FlexGrid::kHoldMs - 500);
        EXPECT_FALSE(grid->settleIfAway());
        if (asks)
            paint(answer, false, true);
        else {
            FlexGrid::advanceHandClockForTests(1000);
            EXPECT_TRUE(grid->settleIfAway());
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(grid->holdingStill());
        EXPECT_EQ(grid->leftRows(), QStringList{});
        for (int line = 1; line <= answer.size(); ++line)
            EXPECT_EQ(shownAt(line), answer[line - 1]);
        EXPECT_EQ(chosen(), QStringLiteral("P04"));
        EXPECT_EQ(highlighted(), QList<int>{grid->chosenRow()});
        // The keys walk the rows as shown.
        QTest::keyClick(grid->view(), Qt::Key_Up);
        EXPECT_EQ(chosen(), QStringLiteral("P03"));
    }
}

// Held, the keys walk the rows as she sees them, passing over a row that
// left; Enter on her own row that left says so and opens no one.
TEST_F(KeptChoiceTest, HeldTheKeysWalkTheRowsAsShown)
{
    testsupport::Pointer pointer;
    makeGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    paint(ids(1, 6), true);
    QCoreApplication::processEvents();
    pointer.moveTo(grid->inputWidget(1), grid->cellPoint(3, 2));
    pointer.click();
    QStringList answer = ids(1, 6);
    answer.removeAll(QStringLiteral("P03"));
    answer.insert(0, QStringLiteral("P00"));
    paint(answer);
    ASSERT_EQ(chosen(), QString());
    acted.clear();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(acted, QStringList{});
    EXPECT_EQ(grid->leftTold(), QStringLiteral("This line is no longer on this list."));
    // Shown: P01 P02 (P03) P04 P05 P06 P00.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    const QString first = chosen();
    QStringList walked{first};
    for (int n = 0; n < 6; ++n) {
        QTest::keyClick(grid->view(), Qt::Key_Down);
        walked << chosen();
    }
    walked.removeDuplicates();
    EXPECT_EQ(walked.mid(walked.indexOf(QStringLiteral("P04"))),
              (QStringList{QStringLiteral("P04"), QStringLiteral("P05"), QStringLiteral("P06"), QStringLiteral("P00")}));
    QTest::keyClick(grid->view(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(chosen(), QStringLiteral("P01"));
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(chosen(), QStringLiteral("P04")) << "the walk stopped on a row that left";
}

// A paint she asked for (her sort) moves the rows under her resting hand,
// which rested on her row's last line of pixels: a tremor of a pixel across
// the border into the next row's place chooses no one, and Enter opens her
// row; a real move into another row's place chooses it, as ever.
TEST_F(KeptChoiceTest, APixelAcrossARowsBorderAfterARepaintIsNoAim)
{
    testsupport::Pointer pointer;
    makeGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    QObject::connect(grid.get(), &FlexGrid::MouseMove, grid.get(), [this](int, int, int, int) {
        const int row = grid->enteredRow();
        if (row >= 1 && row != grid->chosenRow())
            grid->setRow(row);
    });
    paint(ids(1, 6), true);
    QCoreApplication::processEvents();
    QWidget *rows = grid->inputWidget(1);
    const QRect her = grid->cellRect(4, 2);
    const QPoint lastLine(her.center().x(), her.bottom());
    pointer.moveTo(rows, grid->cellPoint(3, 2));
    pointer.moveTo(rows, rows->mapFrom(grid.get(), lastLine));
    pointer.click();
    ASSERT_EQ(chosen(), QStringLiteral("P04"));
    QStringList answer = ids(1, 6);
    answer.removeFirst();
    paint(answer, false, true);
    pointer.nudge(QPoint(0, 1));
    EXPECT_EQ(chosen(), QStringLiteral("P04")) << "a pixel's tremor chose a row two from hers";
    acted.clear();
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(acted, QStringList{QStringLiteral("P04")});
    pointer.nudge(QPoint(0, -(2 * her.height() + 2)));
    EXPECT_NE(chosen(), QStringLiteral("P04")) << "a real move chose nothing";
}
