#include "ScriptFailures.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ui;

namespace {

/// A shown grid with a log of its events in order.
struct FlexGridTest : ::testing::Test
{
    void SetUp() override
    {
        grid = std::make_unique<FlexGrid>();
        grid->resize(600, 300);
        grid->show();
        QObject::connect(grid.get(), &FlexGrid::LeaveCell, [this] { log << QStringLiteral("Leave %1,%2").arg(grid->Row()).arg(grid->Col()); });
        QObject::connect(grid.get(), &FlexGrid::EnterCell, [this] { log << QStringLiteral("Enter %1,%2").arg(grid->Row()).arg(grid->Col()); });
        QObject::connect(grid.get(), &FlexGrid::Click, [this] { log << QStringLiteral("Click"); });
        QObject::connect(grid.get(), &FlexGrid::DblClick, [this] { log << QStringLiteral("DblClick"); });
        QObject::connect(grid.get(), &FlexGrid::MouseDown, [this](int button, int, int, int) {
            log << QStringLiteral("MouseDown %1 row %2").arg(button).arg(grid->MouseRow());
        });
        QObject::connect(grid.get(), &FlexGrid::MouseUp, [this](int button, int, int, int) { log << QStringLiteral("MouseUp %1").arg(button); });
    }

    void fill(int rows, int cols)
    {
        grid->setRows(rows);
        grid->setCols(cols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                grid->setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    }

    std::unique_ptr<FlexGrid> grid;
    QStringList log;
};

} // namespace

TEST_F(FlexGridTest, CellsSizeAndOutOfRangeAccess)
{
    fill(4, 3);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("3.2"));
    // Row 0 is the header; the view shows it as the header, not as a row.
    EXPECT_EQ(grid->view()->model()->rowCount(), 3);
    EXPECT_EQ(grid->view()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("0.1"));

    grid->setTextMatrix(9, 9, QStringLiteral("x")); // ignored
    EXPECT_EQ(grid->TextMatrix(9, 9), QString());
    grid->setRows(2);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("1.1"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    grid->setRows(3);
    EXPECT_EQ(grid->TextMatrix(2, 1), QString()); // new rows start empty
}

TEST_F(FlexGridTest, FormatStringCaptionsAlignsAndNeverDropsColumns)
{
    grid->setCols(17);
    grid->setFormatString(QStringLiteral(" |<CODE|^STAT|>AMOUNT|||<REASON|"));
    EXPECT_EQ(grid->Cols(), 17);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("CODE"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("STAT"));
    EXPECT_EQ(grid->TextMatrix(0, 6), QStringLiteral("REASON"));
    EXPECT_EQ(grid->ColAlignment(1), flexAlignLeftCenter);
    EXPECT_EQ(grid->ColAlignment(2), flexAlignCenterCenter);
    EXPECT_EQ(grid->ColAlignment(3), flexAlignRightCenter);
    EXPECT_EQ(grid->ColAlignment(4), flexAlignGeneral);

    // Blanks in a caption widen its column.
    FlexGrid other;
    other.setFormatString(QStringLiteral("|<Name|<Name                    "));
    EXPECT_EQ(other.Cols(), 3);
    EXPECT_GT(other.ColWidth(2), other.ColWidth(1));
}

TEST_F(FlexGridTest, ColumnWidthsReadBackExactlyAndTinyWidthsHide)
{
    // Columns as set, not fitted to their texts and the room.
    grid->setFitColumnsToWidth(false);
    fill(3, 5);
    struct Case
    {
        int twips;
        bool hidden;
    };
    const Case cases[] = {{0, true}, {1, true}, {250, false}, {1500, false}, {869, false}};
    for (const Case &c : cases) {
        grid->setColWidth(2, c.twips);
        EXPECT_EQ(grid->ColWidth(2), c.twips);
        EXPECT_EQ(grid->view()->isColumnHidden(2), c.hidden) << c.twips;
        if (!c.hidden) {
            EXPECT_EQ(grid->view()->columnWidth(2), twipsToPixelsX(c.twips));
        }
    }
    EXPECT_EQ(twipsToPixelsX(1500), 100); // 15 twips a pixel at 96 dpi
}

TEST_F(FlexGridTest, SettingRowOrColFromCodeRaisesLeaveThenEnterButNoClick)
{
    fill(5, 4);
    grid->setRow(1);
    grid->setCol(1);
    log.clear();

    grid->setRow(3);
    grid->setCol(2);
    grid->setRow(3); // unchanged: nothing
    EXPECT_EQ(log, (QStringList{"Leave 1,1", "Enter 3,1", "Leave 3,1", "Enter 3,2"}));
    EXPECT_EQ(grid->RowSel(), 3);
    EXPECT_EQ(grid->ColSel(), 2);
}

TEST_F(FlexGridTest, UserClicksRaiseEventsInOrder)
{
    fill(5, 4);
    grid->setRowSelection(true);
    log.clear();

    QTest::mouseClick(grid->inputWidget(2), Qt::LeftButton, {}, grid->cellPoint(2, 2));
    EXPECT_EQ(log, (QStringList{"MouseDown 1 row 2", "Leave 1,1", "Enter 2,2", "MouseUp 1", "Click"}));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->MouseCol(), 2);
    // The whole row is selected.
    EXPECT_TRUE(grid->view()->selectionModel()->isSelected(grid->view()->model()->index(1, 3)));

    log.clear();
    QTest::mouseDClick(grid->inputWidget(2), Qt::LeftButton, {}, grid->cellPoint(2, 2));
    EXPECT_TRUE(log.contains(QStringLiteral("DblClick")));

    // A press on the header row reports row 0 and moves nothing; a right
    // button press moves nothing either.
    log.clear();
    QTest::mousePress(grid->inputWidget(0), Qt::LeftButton, {}, grid->cellPoint(0, 1));
    QTest::mousePress(grid->inputWidget(3), Qt::RightButton, {}, grid->cellPoint(3, 1));
    EXPECT_EQ(log, (QStringList{"MouseDown 1 row 0", "MouseDown 2 row 3"}));
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(FlexGridTest, KeysNavigateAndHandlersCanSwallowThem)
{
    fill(4, 4);
    grid->setFocus();
    int typed = 0;
    QObject::connect(grid.get(), &FlexGrid::KeyPress, [&](int &ascii) { typed = ascii; });
    QObject::connect(grid.get(), &FlexGrid::KeyDown, [](int &key, int) {
        if (key == Qt::Key_F3)
            key = 0;
    });
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Right);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClick(grid->view(), Qt::Key_Return);
    EXPECT_EQ(typed, 13);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    QTest::keyClick(grid->view(), Qt::Key_Up);
    QTest::keyClick(grid->view(), Qt::Key_Up); // stays on the first data row
    EXPECT_EQ(grid->Row(), 1);
    log.clear();
    QTest::keyClick(grid->view(), Qt::Key_F3);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FlexGridTest, BindingFillsColumnsFromOneAndKeepsCaptionsAndWidths)
{
    grid->setCols(3);
    grid->setColWidth(0, 1);
    grid->setColWidth(1, 1000);
    grid->setTextMatrix(0, 2, QStringLiteral("Station Name"));
    {
        db::Recordset stations({QStringLiteral("StationID"), QStringLiteral("Station")},
                               {{QStringLiteral("2N"), QStringLiteral("SECOND NORTH")},
                                {QStringLiteral("3S"), QVariant()},
                                {QStringLiteral("4W"), QStringLiteral("FOURTH WEST")}});
        grid->setDataSource(stations);
    }
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->Cols(), 3);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("StationID"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Station Name"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("2N"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString()); // null reads as empty
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("FOURTH WEST"));
    EXPECT_EQ(grid->ColWidth(1), 1000);
    EXPECT_TRUE(grid->view()->isColumnHidden(0));

    // Rebinding to other fields replaces the field captions, not the set ones.
    grid->setDataSource(db::Recordset({QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Amount")}, {}));
    EXPECT_EQ(grid->Rows(), 2); // header and one empty row
    EXPECT_EQ(grid->Cols(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Code"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("Station Name"));
    EXPECT_EQ(grid->TextMatrix(0, 3), QStringLiteral("Amount"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
}

TEST_F(FlexGridTest, BoundValuesShowAsTheFormsRead)
{
    grid->setDataSource(db::Recordset(
        {QStringLiteral("d"), QStringLiteral("t"), QStringLiteral("n"), QStringLiteral("i")},
        {{QDateTime(QDate(2026, 3, 4), QTime(0, 0)), QDateTime(QDate(2026, 3, 4), QTime(14, 5, 0)), 1500.5, 42}}));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("3/4/2026"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("3/4/2026 2:05:00 PM"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("1500.5"));
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("42"));

    // Dates and times of every width, the hours around noon and midnight, and
    // years the short form does not cover, as the general formatter writes them.
    const struct
    {
        QVariant value;
        const char *shown;
    } dates[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "12/31/2026 11:59:59 PM"},
        {QDateTime(QDate(2026, 1, 9), QTime(0, 0, 1)), "1/9/2026 12:00:01 AM"},
        {QDateTime(QDate(2026, 10, 10), QTime(12, 0, 0)), "10/10/2026 12:00:00 PM"},
        {QDateTime(QDate(2026, 10, 10), QTime(11, 7, 3, 997)), "10/10/2026 11:07:03 AM"},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), "1/1/1900"},
        {QDate(2007, 2, 28), "2/28/2007"},
        {QDateTime(QDate(999, 5, 6), QTime(1, 2, 3)), nullptr},
        {QDate(12026, 5, 6), nullptr},
        {QDateTime(), ""},
    };
    for (const auto &date : dates) {
        const QString expected =
            date.shown ? QString::fromLatin1(date.shown)
                       : (date.value.typeId() == QMetaType::QDate
                              ? date.value.toDate().toString(QStringLiteral("M/d/yyyy"))
                              : date.value.toDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")));
        EXPECT_EQ(displayText(date.value), expected) << qPrintable(date.value.toString());
    }
}

TEST_F(FlexGridTest, AddItemRemoveItemAndClear)
{
    grid->setRows(1);
    grid->setCols(3);
    grid->AddItem(QStringLiteral("1\tA\tx"));
    grid->AddItem(QStringLiteral("2\tB"));
    grid->AddItem(QStringLiteral("0\tFIRST"), 1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("FIRST"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("x"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QString());

    grid->setRow(3);
    grid->RemoveItem(1);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("A"));
    EXPECT_EQ(grid->Row(), 2); // still on the same record
    grid->RemoveItem(1);
    grid->RemoveItem(1); // the only data row is blanked, not removed
    EXPECT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());

    grid->setTextMatrix(0, 1, QStringLiteral("Header"));
    grid->setCellBackColor(1, 1, QColor(Qt::red));
    grid->setColWidth(1, 900);
    grid->Clear();
    EXPECT_EQ(grid->TextMatrix(0, 1), QString());
    EXPECT_NE(grid->CellBackColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(grid->ColWidth(1), 900);
    EXPECT_EQ(grid->Rows(), 2);
}

TEST_F(FlexGridTest, CellAppearanceCurrentCellAndSelectionFill)
{
    fill(4, 4);
    // Colour numbers are blue-green-red: 0x0000FF is red, 0xFF0000 blue.
    grid->setCellForeColor(2, 1, 0xFF0000);
    EXPECT_EQ(grid->CellForeColor(2, 1), QColor(0, 0, 255));
    grid->setCellBackColor(2, 1, 0xFFFFCC);
    EXPECT_EQ(grid->CellBackColor(2, 1), QColor(0xCC, 0xFF, 0xFF));

    grid->setRow(1);
    grid->setCol(1);
    grid->setRowSel(3);
    grid->setColSel(2);
    grid->setFillStyle(flexFillRepeat);
    grid->setCellBackColor(0x0000FF);
    grid->setCellFontBold(true);
    grid->setFillStyle(flexFillSingle);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(grid->CellBackColor(r, c), QColor(255, 0, 0)) << r << "," << c;
            EXPECT_TRUE(grid->CellFontBold(r, c));
        }
    EXPECT_NE(grid->CellBackColor(1, 3), QColor(255, 0, 0));
    grid->setCellFontSize(12);
    EXPECT_EQ(grid->CellFontSize(1, 1), 12);
    EXPECT_NE(grid->CellFontSize(2, 2), 12);

    EXPECT_EQ(colorFromNumber(vbWindowText), QApplication::palette().color(QPalette::Text));
}

TEST_F(FlexGridTest, RowColoursLeaveEachCellItsOwnLook)
{
    fill(3, 4);
    // A cell already bold keeps its bold under the row's colours; the cells
    // coloured together still change one at a time afterwards.
    grid->setCellFontBold(1, 2, true);
    grid->setRowColors(1, 1, 3, QColor(Qt::blue), QColor(Qt::yellow));
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(grid->CellForeColor(1, c), QColor(Qt::blue)) << c;
        EXPECT_EQ(grid->CellBackColor(1, c), QColor(Qt::yellow)) << c;
    }
    EXPECT_TRUE(grid->CellFontBold(1, 2));
    EXPECT_NE(grid->CellBackColor(1, 0), QColor(Qt::yellow));
    EXPECT_NE(grid->CellBackColor(2, 1), QColor(Qt::yellow));

    grid->setCellBackColor(1, 1, QColor(Qt::red));
    grid->setCellFontBold(1, 3, true);
    EXPECT_EQ(grid->CellBackColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(grid->CellBackColor(1, 3), QColor(Qt::yellow));
    EXPECT_FALSE(grid->CellFontBold(1, 1));
    EXPECT_TRUE(grid->CellFontBold(1, 3));

    // Columns past the grid's edge are left alone, not an error.
    grid->setRowColors(2, 2, 99, QColor(Qt::green), QColor(Qt::black));
    EXPECT_EQ(grid->CellForeColor(2, 3), QColor(Qt::green));
}

TEST_F(FlexGridTest, RowSelectedFromCodeShowsHighlightedWithTheFocusFrameOnTheCurrentCell)
{
    // As the station menu follows the pointer: Row, then Col 0 (the hidden
    // marker column), then RowSel and ColSel over the whole row. The cells
    // are left empty so that only their fill is looked at.
    grid->setRows(5);
    grid->setCols(3);
    grid->setColWidth(0, 1);
    grid->setColWidth(1, 1000);
    grid->setColWidth(2, 3000);
    grid->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Down); // the view's own idea of the current cell moves too
    for (int row : {3, 1, 4}) {
        grid->setRow(row);
        grid->setCol(0);
        grid->setRowSel(row);
        grid->setColSel(grid->Cols() - 1);
        QTest::qWait(1);
        const QImage shown = grid->grab().toImage();
        const auto colourAt = [&](int r, int c) {
            const QRect cell = grid->cellRect(r, c);
            return shown.pixelColor(cell.left() + cell.width() * 3 / 4, cell.center().y());
        };
        for (int r = 1; r < grid->Rows(); ++r)
            for (int c = 1; c < grid->Cols(); ++c)
                EXPECT_EQ(colourAt(r, c) == grid->BackColorSel(), r == row) << "row " << row << ", cell " << r << "," << c;
        EXPECT_EQ(grid->view()->currentIndex(), grid->view()->model()->index(row - 1, 0))
            << "the focus frame stays with the current row";
    }
}

TEST_F(FlexGridTest, TopRowAndVisibility)
{
    fill(60, 3);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_TRUE(grid->RowIsVisible(1));
    EXPECT_FALSE(grid->RowIsVisible(59));
    int scrolls = 0;
    QObject::connect(grid.get(), &FlexGrid::Scroll, [&] { ++scrolls; });
    grid->setTopRow(40);
    EXPECT_EQ(grid->TopRow(), 40);
    EXPECT_TRUE(grid->RowIsVisible(40));
    EXPECT_FALSE(grid->RowIsVisible(1));
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(grid->RowIsVisible(0)); // the header stays

    // Rows added just before scrolling, with no event loop between (a form
    // that appends rows and moves to the last one).
    fill(5, 3);
    QTest::qWait(1);
    for (int row = 0; row < 30; ++row)
        grid->AddItem(QStringLiteral("\tadded"));
    grid->setTopRow(grid->Rows() - 1);
    EXPECT_TRUE(grid->RowIsVisible(grid->Rows() - 1));

    grid->setRowHeight(5, 600);
    EXPECT_EQ(grid->RowHeight(5), 600);
    grid->setRowHeight(6, 0);
    EXPECT_TRUE(grid->view()->isRowHidden(5));
}

TEST_F(FlexGridTest, PositionsForBoxesLaidOverCells)
{
    fill(4, 4);
    grid->setColWidth(0, 300);
    grid->setColWidth(1, 1500);
    grid->setRowHeightMin(405);
    EXPECT_EQ(grid->RowHeight(2), 405);
    EXPECT_EQ(grid->RowPos(3) - grid->RowPos(2), 405);
    grid->setRow(2);
    grid->setCol(1);
    EXPECT_EQ(grid->CellHeight(), 405);
    // The column as laid: at least as set, and where the next one starts.
    EXPECT_GE(grid->CellWidth(), 1500);
    EXPECT_EQ(grid->ColPos(2) - grid->ColPos(1), grid->CellWidth());
    grid->setFitColumnsToWidth(false);
    EXPECT_EQ(grid->ColPos(2) - grid->ColPos(1), 1500);
    EXPECT_EQ(grid->CellWidth(), 1500);
    EXPECT_EQ(grid->CellLeft(), grid->ColPos(1));
    EXPECT_EQ(grid->CellTop(), grid->RowPos(2));
}

TEST_F(FlexGridTest, FixedColumnsStayInViewWhileTheOthersScrollSideways)
{
    // A table of days: two fixed caption columns, thirty days, more than the
    // 600 pixels the grid has.
    const int days = 30;
    fill(40, days + 2);
    grid->setFixedCols(2);
    grid->setColWidth(0, 2250);
    grid->setColWidth(1, 1500);
    for (int col = 2; col < days + 2; ++col)
        grid->setColWidth(col, 800);
    grid->setColWidth(5, 0); // a hidden day
    grid->setRowHeight(7, 0); // and a hidden row
    grid->setBackColor(QColor(255, 192, 192));
    grid->setBackColorFixed(QColor(0, 0, 160));
    grid->setFocus();
    QTest::qWait(1);
    const int fixedWidth = twipsToPixelsX(2250) + twipsToPixelsX(1500);

    // The last day and the last row, by the keyboard.
    QTest::keyClick(grid->view(), Qt::Key_End, Qt::ControlModifier);
    QTest::qWait(1);
    ASSERT_EQ(grid->Col(), days + 1);
    EXPECT_TRUE(grid->ColIsVisible(days + 1));
    EXPECT_FALSE(grid->ColIsVisible(2)); // scrolled away under the captions

    // The captions are where they were, and drawn there in the fixed colour.
    EXPECT_TRUE(grid->ColIsVisible(0));
    EXPECT_TRUE(grid->ColIsVisible(1));
    const int leftEdge = grid->view()->viewport()->x();
    EXPECT_EQ(grid->cellRect(1, 0).left(), leftEdge);
    EXPECT_EQ(grid->cellRect(1, 1).left(), leftEdge + twipsToPixelsX(2250));
    const QImage shown = grid->grab().toImage();
    const int lastRow = grid->Rows() - 1;
    for (int col : {0, 1}) {
        EXPECT_EQ(grid->cellRect(0, col).left(), grid->cellRect(lastRow, col).left()) << col; // its header
        for (int row : {lastRow - 1, lastRow}) {
            const QRect cell = grid->cellRect(row, col);
            ASSERT_FALSE(cell.isEmpty()) << row << "," << col;
            EXPECT_EQ(shown.pixelColor(cell.left() + 3, cell.center().y()), QColor(0, 0, 160)) << row << "," << col;
        }
    }
    // Each caption stands on the line of its own row: the rows of both
    // sides come from the same place after the hidden row.
    const QRect caption = grid->cellRect(lastRow, 0);
    const QRect value = grid->cellRect(lastRow, days + 1);
    EXPECT_EQ(caption.top(), value.top());
    EXPECT_EQ(caption.height(), value.height());
    EXPECT_TRUE(grid->RowIsVisible(lastRow));

    // A click on a caption is a click on that row and column; the current
    // cell stays among the days.
    log.clear();
    QWidget *under = grid->childAt(grid->cellRect(lastRow - 1, 1).center());
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(grid.get(), grid->cellRect(lastRow - 1, 1).center()));
    EXPECT_EQ(grid->MouseRow(), lastRow - 1);
    EXPECT_EQ(grid->MouseCol(), 1);
    EXPECT_EQ(grid->Row(), lastRow - 1);
    EXPECT_EQ(grid->Col(), days + 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Click")));

    // Back to the first day: it comes out from under the captions whole.
    QTest::keyClick(grid->view(), Qt::Key_Home);
    QTest::qWait(1);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_GE(grid->cellRect(lastRow - 1, 2).left(), leftEdge + fixedWidth);

    // A grid whose columns fit its room has nothing laid over it.
    grid->setCols(4);
    QTest::qWait(1);
    EXPECT_EQ(grid->childAt(grid->cellRect(lastRow, 0).center()), grid->view()->viewport());
}

TEST_F(FlexGridTest, ColumnsWidenToTheirCaptionAndWidestCellAndShareTheRoomOver)
{
    const QFontMetrics cells(grid->view()->font());
    const QFontMetrics captions(grid->view()->horizontalHeader()->font());
    const QString longName = QStringLiteral("POTASSIUM, SERUM (REPEAT SAMPLE)");
    const QString longCaption = QStringLiteral("Date and Time Verified");
    fill(4, 6);
    grid->setColWidth(0, 1);      // the hidden marker column
    grid->setColWidth(1, 300);    // narrower than its widest cell
    grid->setColWidth(2, 300);    // narrower than its caption
    grid->setColWidth(3, 2400);   // wider than all it shows
    grid->setColWidth(4, 1);      // hidden, whatever it holds
    grid->setColWidth(5, 600);
    grid->setTextMatrix(2, 1, longName);
    grid->setTextMatrix(0, 2, longCaption);
    grid->setTextMatrix(3, 4, longName);
    const QTableView &view = *grid->view();
    // Without the event loop between: the form asks where a cell is.
    EXPECT_GT(grid->cellRect(2, 1).width(), cells.horizontalAdvance(longName));
    EXPECT_GT(view.columnWidth(2), captions.horizontalAdvance(longCaption));
    EXPECT_GE(view.columnWidth(3), twipsToPixelsX(2400));
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_TRUE(view.isColumnHidden(4));
    // The room over is given to the columns of cells, so that the last
    // ends at the grid's right edge; the widths set are what the form reads.
    int total = 0;
    for (int c = 0; c < grid->Cols(); ++c)
        total += view.isColumnHidden(c) ? 0 : view.columnWidth(c);
    EXPECT_EQ(total, view.viewport()->width());
    EXPECT_EQ(grid->ColWidth(1), 300);
    EXPECT_EQ(grid->ColWidth(2), 300);

    // The text that made the column wide goes: the column narrows again, but
    // never below its caption or the width set.
    grid->setTextMatrix(2, 1, QStringLiteral("K"));
    grid->setColWidth(5, 6000);
    QCoreApplication::processEvents();
    EXPECT_LT(view.columnWidth(1), cells.horizontalAdvance(longName));
    EXPECT_GE(view.columnWidth(1), twipsToPixelsX(300));

    // A column's text longer than the room: the column stops at the cap, or
    // sooner where the others leave it less, and leaves them their room.
    grid->setColWidth(5, 600);
    grid->setTextMatrix(1, 5, QString(400, u'W'));
    QCoreApplication::processEvents();
    EXPECT_LE(view.columnWidth(5), grid->maxColumnPixels());
    EXPECT_TRUE(grid->columnHeldShort(5));
    EXPECT_LT(view.columnWidth(5), view.viewport()->width());
}

// A list as short as its rows (the case-rate order's doctors' fees, two rows
// tall): one very long name takes only the room the ID and the amount leave
// it, so no scroll bar comes over the second row and the amount stays in
// view; the name is read whole as the cell's tip. Typed short again, the
// column is as before.
TEST_F(FlexGridTest, ALongTextTakesOnlyTheRoomTheOtherColumnsLeaveAndIsTippedWhole)
{
    const QString longName =
        QStringLiteral("DELA CRUZ-VILLANUEVA, MARIA ANTONIETTA CONCEPCION, MD, FPCP, FPCC (VISITING CONSULTANT, CARDIOLOGY)");
    const QTableView &view = *grid->view();
    grid->setRows(3);
    grid->setCols(3);
    grid->setFormatString(QStringLiteral("Doctor's ID|Doctor's Name|Amount"));
    grid->setColWidth(0, 1000);
    grid->setColWidth(1, 4000);
    grid->setColWidth(2, 1500);
    grid->setTextMatrix(1, 0, QStringLiteral("D0101"));
    grid->setTextMatrix(1, 2, QStringLiteral("12,500.75"));
    grid->setTextMatrix(2, 0, QStringLiteral("D0202"));
    grid->setTextMatrix(2, 1, QStringLiteral("SANTOS, JOSE"));
    grid->setTextMatrix(2, 2, QStringLiteral("3,000.00"));
    grid->resize(460, view.horizontalHeader()->sizeHint().height() + 2 * view.verticalHeader()->defaultSectionSize()
                          + 2 * view.frameWidth());
    QCoreApplication::processEvents();
    const int nameBefore = view.columnWidth(1);
    const int amountBefore = view.columnWidth(2);

    grid->setTextMatrix(1, 1, longName);
    QCoreApplication::processEvents();
    const auto tip = [&](int row, int col) { return view.model()->index(row - 1, col).data(Qt::ToolTipRole).toString(); };
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(view.columnViewportPosition(2) + view.columnWidth(2), view.viewport()->width());
    EXPECT_GE(view.columnWidth(2), twipsToPixelsX(1500));
    EXPECT_GE(view.columnWidth(0), QFontMetrics(view.horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Doctor's ID")));
    EXPECT_LE(view.rowViewportPosition(1) + view.rowHeight(1), view.viewport()->height()) << "the second row under a scroll bar";
    EXPECT_TRUE(grid->columnHeldShort(1));
    EXPECT_EQ(tip(1, 1), longName);
    EXPECT_EQ(tip(2, 1), QString()) << "a name shown whole has no tip";
    EXPECT_EQ(tip(1, 2), QString());
    // A tip the form gives a cell is the cell's.
    grid->setCellToolTip(1, 1, QStringLiteral("Visiting consultant"));
    EXPECT_EQ(tip(1, 1), QStringLiteral("Visiting consultant"));
    grid->setCellToolTip(1, 1, QString());

    grid->setTextMatrix(1, 1, QStringLiteral("REYES, ANA"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->columnHeldShort(1));
    EXPECT_EQ(view.columnWidth(1), nameBefore);
    EXPECT_EQ(view.columnWidth(2), amountBefore);
    EXPECT_EQ(tip(1, 1), QString());
}

TEST_F(FlexGridTest, FittedColumnsFollowEveryWayOfFillingTheGrid)
{
    const QFontMetrics cells(grid->view()->font());
    const QString wide = QStringLiteral("CEFTRIAXONE 1G VIAL IV");
    const QTableView &view = *grid->view();
    grid->resize(300, 300);
    grid->setCols(3);
    grid->setColWidth(1, 300);
    grid->setColWidth(2, 300);
    QCoreApplication::processEvents();
    const int roomy1 = view.columnWidth(1);
    ASSERT_LT(qMax(roomy1, view.columnWidth(2)), cells.horizontalAdvance(wide)) << "the grid leaves less room than the text asks";

    // A row added with its texts.
    grid->AddItem(QStringLiteral("\t") + wide + QStringLiteral("\tx"));
    QCoreApplication::processEvents();
    EXPECT_GT(view.columnWidth(1), cells.horizontalAdvance(wide));
    // Removed: the column gives the room back.
    grid->RemoveItem(grid->Rows() - 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(1), roomy1);

    // Filled while drawing is off: laid once drawing resumes.
    grid->setRedraw(false);
    grid->setRows(40);
    for (int r = 1; r < 40; ++r)
        grid->setTextMatrix(r, 2, r == 39 ? wide : QStringLiteral("short"));
    grid->setRedraw(true);
    EXPECT_GT(view.columnWidth(2), cells.horizontalAdvance(wide));

    // A bold cell is measured in its own font.
    grid->setTextMatrix(3, 1, wide);
    grid->setCellFontBold(3, 1, true);
    QFont bold = grid->view()->font();
    bold.setBold(true);
    QCoreApplication::processEvents();
    EXPECT_GT(view.columnWidth(1), QFontMetrics(bold).horizontalAdvance(wide));

    // Emptied: back to the widths set and the room.
    grid->Clear();
    QCoreApplication::processEvents();
    EXPECT_LT(view.columnWidth(1), cells.horizontalAdvance(wide));
    EXPECT_LT(view.columnWidth(2), cells.horizontalAdvance(wide));

    // Bound to a recordset: the rows read.
    db::Recordset records({QStringLiteral("Code"), QStringLiteral("Description")},
                          {{QStringLiteral("A1"), wide}, {QStringLiteral("A2"), QStringLiteral("x")}});
    grid->setDataSource(records);
    EXPECT_GT(view.columnWidth(2), cells.horizontalAdvance(wide));
}

// A ward's list: every row its own admission number, dates and name. The
// column is as wide as its widest text, on whatever row it stands, and a
// bold one in its own font; a column of dates is as wide as one date.
TEST_F(FlexGridTest, AColumnIsAsWideAsItsWidestTextWhereverItStands)
{
    const QStringList names{QStringLiteral("ABAD, ANA"), QStringLiteral("CRUZ, MARIA LOURDES"), QStringLiteral("LI, BO"),
                            QStringLiteral("VILLANUEVA-WORTHINGTON, MAXIMILIANO"), QStringLiteral("WU, WEN"),
                            QStringLiteral("MONTEMAYOR, WILLIAM")};
    // The widths the columns take for one name and one date alone, among as
    // many rows as the list's.
    const auto aloneWidths = [](const QString &name, bool bold) {
        FlexGrid alone;
        alone.resize(200, 200);
        alone.show();
        alone.setRows(121);
        alone.setCols(3);
        alone.setColWidth(0, 1);
        alone.setColWidth(1, 60);
        alone.setColWidth(2, 60);
        alone.setTextMatrix(1, 1, name);
        alone.setCellFontBold(1, 1, bold);
        alone.setTextMatrix(1, 2, QStringLiteral("11/28/2026 11:11 AM"));
        QCoreApplication::processEvents();
        return std::make_pair(alone.view()->columnWidth(1), alone.view()->columnWidth(2));
    };
    const auto widths = [&] { return std::make_pair(grid->view()->columnWidth(1), grid->view()->columnWidth(2)); };
    for (int widest = 0; widest < 3; ++widest) {
        SCOPED_TRACE(widest);
        grid->resize(200, 200);
        grid->setRows(1);
        grid->setCols(3);
        grid->setColWidth(0, 1);
        grid->setColWidth(1, 60);
        grid->setColWidth(2, 60);
        grid->setRedraw(false);
        grid->setRows(121);
        for (int r = 1; r <= 120; ++r) {
            // The widest name on the first row, in the middle or on the last.
            const bool isWidest = r == (widest == 0 ? 1 : widest == 1 ? 60 : 120);
            grid->setTextMatrix(r, 1, isWidest ? names[3] : names[r % 6 == 3 ? 0 : r % 6]);
            grid->setTextMatrix(r, 2, QStringLiteral("%1/%2/2026 %3:%4 %5")
                                          .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                                          .arg(1 + r % 28, 2, 10, QLatin1Char('0'))
                                          .arg(1 + r % 12, 2, 10, QLatin1Char('0'))
                                          .arg(r % 60, 2, 10, QLatin1Char('0'))
                                          .arg(r % 2 ? QStringLiteral("AM") : QStringLiteral("PM")));
        }
        grid->setRedraw(true);
        QCoreApplication::processEvents();
        EXPECT_EQ(widths(), aloneWidths(names[3], false));

        // Made bold, a shorter name is the widest.
        grid->setTextMatrix(7, 1, names[5]);
        grid->setCellFontBold(7, 1, true);
        grid->setTextMatrix(widest == 0 ? 1 : widest == 1 ? 60 : 120, 1, names[1]);
        QCoreApplication::processEvents();
        EXPECT_EQ(widths(), aloneWidths(names[5], true));
        grid->setCellFontBold(7, 1, false);
    }
}
