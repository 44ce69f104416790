// The orders grid of the request tab: its columns, the rule for appending,
// the nurse's removal of an order (the entry going back to its list), the
// duplicate test and the removal by code of the common lists, and the
// counter under the grid.

#include "RequestTabFixture.h"

#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmCTfile.h"
#include "requests/modExamLists.h"
#include "workspace/WorkspaceFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The end of the question, following the description; it begins with the blank that separates the
// two.
const QString kConfirm = QStringLiteral(" from the list. \r\n\r\nAre you sure you want to continue?");

/// Writes an order picked from an exam list as the list clicks and the
/// pickers do: every column but the portable-machine flag (16), with the
/// entry's text and index. Answers the row.
int pickFromList(frmFinal &w, ui::CheckListBox &list, int index)
{
    // The entry is one line of fixed columns, and the order is cut out of it by position, counted
    // from 1.
    const QString text = list.List(index);
    list.setSelected(index, true);
    const QString department = ui::CheckListBox::field(text, 51, 52);
    const bool laboratory = department == QLatin1String("LB");
    Order order;
    order.Department = department;
    // A laboratory entry has its section in 53 to 55, which moves the four-character code to 56 to
    // 59. Other entries have a three-character department from 51, so their code is in 54 to 57.
    order.Code = ui::CheckListBox::field(text, laboratory ? 56 : 54, laboratory ? 59 : 57).trimmed();
    order.Description = ui::CheckListBox::field(text, 1, 45).trimmed();
    order.Quantity = QStringLiteral("1");
    // The leading blank is part of the amount and stays in the cell; the row text expected further
    // down includes it.
    order.Amount = QStringLiteral(" 350");
    order.Section = laboratory ? ui::CheckListBox::field(text, 53, 55).trimmed() : QString();
    order.Stat = QStringLiteral("N");
    // The list's name, the entry's text and its index are what a removal has to go by when it
    // gives the entry back.
    order.List = list.objectName();
    order.ListEntry = text;
    order.ListIndex = QString::number(index);
    // Portable, the reason and the doctors stay unset, so a test can tell whether those cells
    // still hold something of an earlier order.
    order.Specimen = order.Transplant = order.Dialysis = order.MorningPickUp = QStringLiteral("0");
    order.ToInclude = QStringLiteral("0");
    w.Orders.add(order);
    // The header is row 0, so the size of the batch after adding is also the grid row of the new
    // order.
    return w.Orders.size();
}

/// Writes an order of the department entry form: no list, its own details.
int enterOrder(frmFinal &w, const QString &department, const QString &code, const QString &description)
{
    Order order;
    order.Department = department;
    order.Code = code;
    order.Description = description;
    order.Quantity = QStringLiteral("2");
    order.Amount = QStringLiteral("700");
    // The details are set to values other than the usual "N" and "0", so that a cell not blanked
    // on removal is noticed. The list fields stay empty, which marks an order with no entry to
    // give back.
    order.Stat = QStringLiteral("Y");
    order.Remarks = QStringLiteral("PORTABLE PLEASE");
    order.Specimen = QStringLiteral("S01");
    order.Transplant = QStringLiteral("1");
    order.Dialysis = QStringLiteral("2");
    order.MorningPickUp = QStringLiteral("1");
    order.Portable = QStringLiteral("1");
    order.Reason = QStringLiteral("FRACTURE");
    order.RequestingDoctor = QStringLiteral("D0101");
    order.OnCallDoctor = QStringLiteral("D0102");
    order.ToInclude = QStringLiteral("1");
    w.Orders.add(order);
    return w.Orders.size();
}

// Fills the laboratory, x-ray and CT lists with a few known entries on top of the request tab's
// fixture, so the tests can name an entry by its index.
class OrdersGridTest : public RequestTabTest
{
protected:
    OrdersGridTest()
    {
        frmFinal &w = workspace();
        // The lists sort their entries, so the indexes differ from the order here: 0 is the
        // chemistry panel, 1 the blood count, 2 the urinalysis.
        for (const auto &[name, section, code] : {std::tuple{"URINALYSIS", "CM", "L005"},
                                                  std::tuple{"COMPLETE BLOOD COUNT", "HEM", "L001"},
                                                  std::tuple{"CHEMISTRY PANEL", "CHE", "L009"}})
            w.lstListLaboratory->AddItem(modExamLists::LabExamItem(name, section, code));
        // The chest PA has the code L001 like the blood count, so that a removal going by code
        // alone would be caught.
        for (const auto &[name, code] : {std::pair{"CHEST PA", "L001"}, std::pair{"PELVIS AP", "X012"}})
            w.lstListXray->AddItem(modExamLists::ExamItem(name, QStringLiteral("XR "), code));
        // The CT list belongs to the picker's own form, which is loaded here but not shown.
        for (const auto &[name, code] : {std::pair{"CT OF THE HEAD", "C001"}, std::pair{"CT STONOGRAM", "C009"}})
            ui::form<frmCTfile>().lstListCT->AddItem(modExamLists::ExamItem(name, QStringLiteral("CT "), code));
    }

    QString counter() { return workspace().lblLabel8.value(36)->text(); }

    /// Double-clicks an order as the nurse does: the grid's current row.
    void removeOrder(int row)
    {
        // The handler takes no row; it works on the grid's current one, so that has to be set
        // first.
        orders().setRow(row);
        workspace().requestTab->mshflexOrders_DblClick();
    }

    // Gives one "department:code" text for each row under the header, such as "LB:L001". An empty
    // grid still has its blank row and gives ":".
    QStringList codes()
    {
        QStringList list;
        for (int row = 1; row < orders().Rows(); ++row)
            list << orders().TextMatrix(row, 1) + u':' + orders().TextMatrix(row, 2);
        return list;
    }
};

TEST_F(OrdersGridTest, AnEmptyGridHasItsColumnsAndCountsNothing)
{
    ui::FlexGrid &grid = orders();
    // An empty batch keeps one blank row under the header, so two rows do not mean that there is
    // an order.
    ASSERT_EQ(grid.Rows(), 2);
    ASSERT_EQ(grid.Cols(), 22);
    const QStringList headers{QStringLiteral(" "), QStringLiteral("DEPT"),   QStringLiteral("CODE"),
                              QStringLiteral("DESCRIPTION                                      "),
                              QStringLiteral("QTY"),    QStringLiteral("AMOUNT"), QStringLiteral("SECTION"),
                              QStringLiteral("STAT"),   QStringLiteral("REMARKS"), QStringLiteral("LIST"),
                              QStringLiteral("STRING"), QStringLiteral("INDEX"),  QStringLiteral("SPECIMEN"),
                              QStringLiteral("TRANSPLANT"), QStringLiteral("DIALYSIS")};
    // value() gives an empty string past the end of the list, so this also checks that columns 15
    // to 21 have no heading.
    for (int col = 0; col < 22; ++col)
        EXPECT_EQ(grid.TextMatrix(0, col), headers.value(col)) << "column " << col;
    // The visible columns share the width; the bookkeeping ones are hidden,
    // AMOUNT too where prices are not shown.
    const int share = grid.ColWidth(1);
    for (int col : {2, 4, 6, 7})
        EXPECT_EQ(grid.ColWidth(col), share) << "column " << col;
    EXPECT_EQ(grid.ColWidth(0), 1);
    EXPECT_EQ(grid.ColWidth(3), 4001);
    EXPECT_EQ(grid.ColWidth(8), share + 2500);
    EXPECT_EQ(grid.ColWidth(5), 0);
    for (int col = 9; col <= 20; ++col)
        EXPECT_EQ(grid.ColWidth(col), 0) << "column " << col;
    EXPECT_EQ(grid.RowHeightMin(), grid.RowHeight(1));

    // The 9 is put there first so that the 0 can only come from the count, not from a label that
    // was never touched.
    workspace().lblLabel8.value(36)->setText(QStringLiteral("9"));
    workspace().CountRequests();
    EXPECT_EQ(counter(), QStringLiteral("0"));
}

// Orders from a list and from the entry form go into the same batch, and the counter follows each
// add without being asked to.
TEST_F(OrdersGridTest, TheFirstOrderFillsRowOneAndTheNextOnesFollow)
{
    frmFinal &w = workspace();
    EXPECT_EQ(pickFromList(w, *w.lstListLaboratory, 1), 1);
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_EQ(pickFromList(w, *w.lstListXray, 0), 2);
    EXPECT_EQ(enterOrder(w, QStringLiteral("MI"), QStringLiteral("M001"), QStringLiteral("MRI OF THE BRAIN")), 3);
    EXPECT_EQ(counter(), QStringLiteral("3"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("LB:L001"), QStringLiteral("XR:L001"), QStringLiteral("MI:M001")}));
    // The description reads "Complete blood count" although the entry was built from capitals. The
    // last fields show index 1, four flags of 0, four blanks for the unset columns 16 to 19, and 0
    // in column 20.
    EXPECT_EQ(order(1), QStringLiteral("LB|L001|Complete blood count|1| 350|HEM|N||lstListLaboratory|")
                            + w.lstListLaboratory->List(1) + QStringLiteral("|1|0|0|0|0|||||0"));
    EXPECT_TRUE(w.HasUnsentOrders());
}

// Names a list and the entry to pick from it. The list is reached through a function because it
// belongs to a form that exists only once the fixture is built.
struct SourceCase
{
    const char *name;
    std::function<ui::CheckListBox &(frmFinal &)> list;
    int index;
};

TEST_F(OrdersGridTest, RemovingAnOrderAsksAndGivesTheEntryBackToItsList)
{
    const QList<SourceCase> sources{
        {"laboratory list", [](frmFinal &w) -> ui::CheckListBox & { return *w.lstListLaboratory; }, 2},
        {"x-ray list", [](frmFinal &w) -> ui::CheckListBox & { return *w.lstListXray; }, 1},
        // The picker is not on screen; its list still gets the entry back.
        {"CT picker", [](frmFinal &) -> ui::CheckListBox & { return *ui::form<frmCTfile>().lstListCT; }, 0},
    };
    frmFinal &w = workspace();
    for (const SourceCase &c : sources) {
        SCOPED_TRACE(c.name);
        ui::CheckListBox &list = c.list(w);
        // The whole list is kept for comparison, so an entry given back twice, lost or put in
        // another place is noticed.
        const QStringList before = items(list);
        // This order takes row 1 and the picked one row 2, so the removal is of a row that is not
        // the first and another order remains after it.
        enterOrder(w, QStringLiteral("MI"), QStringLiteral("M001"), QStringLiteral("MRI OF THE BRAIN"));
        const int row = pickFromList(w, list, c.index);
        // Read before the removal, because afterwards the row no longer exists.
        const QString description = orders().TextMatrix(row, 3);

        // No: the order and the tick stay.
        script.clearShown();
        script.answer(ui::vbNo);
        removeOrder(row);
        EXPECT_EQ(orders().Rows(), 3);
        EXPECT_TRUE(list.Selected(c.index));
        ASSERT_EQ(script.shown().size(), 1);
        const ui::ShownDialog &question = script.shown()[0];
        // The question names the exam in capitals, while the grid holds it as the list shows it.
        EXPECT_EQ(question.text, QStringLiteral("This transaction will remove ") + description.toUpper() + kConfirm);
        EXPECT_EQ(question.icon, ui::vbQuestion);
        EXPECT_EQ(question.buttons, ui::vbYesNo);
        EXPECT_EQ(question.title, QStringLiteral("Confirmation"));

        // Yes: the order goes, the entry is back in its place, unticked.
        script.answer(ui::vbYes);
        removeOrder(row);
        EXPECT_EQ(orders().Rows(), 2);
        EXPECT_EQ(counter(), QStringLiteral("1"));
        // The entry stays in the list while it is ordered and only loses its tick, so the content
        // must be the same as before the pick and not one entry longer.
        EXPECT_EQ(items(list), before);
        EXPECT_FALSE(list.Selected(c.index));

        // The entry form's order goes too, giving nothing back.
        script.answer(ui::vbYes);
        // The entry form's order has moved to row 1 or was there already; removing it empties the
        // batch, so the next source starts with the same row numbers.
        removeOrder(1);
        EXPECT_FALSE(w.HasUnsentOrders());
        EXPECT_EQ(items(list), before);
    }
}

// With a single order the row itself stays, as the grid keeps one row under the header, so its
// cells have to be cleared one by one.
TEST_F(OrdersGridTest, RemovingTheOnlyOrderBlanksEveryCellOfIt)
{
    frmFinal &w = workspace();
    const QStringList listBefore = items(*w.lstListLaboratory);
    enterOrder(w, QStringLiteral("XR"), QStringLiteral("X099"), QStringLiteral("Portable chest x-ray"));
    script.answer(ui::vbYes);
    removeOrder(1);
    EXPECT_EQ(orders().Rows(), 2);
    for (int col = 0; col < orders().Cols(); ++col)
        EXPECT_EQ(orders().TextMatrix(1, col), QString()) << "column " << col;
    EXPECT_EQ(counter(), QStringLiteral("0"));
    EXPECT_FALSE(w.HasUnsentOrders());
    // The entry form's order came from no list: no list changes.
    EXPECT_EQ(items(*w.lstListLaboratory), listBefore);
    EXPECT_TRUE(ticked(*w.lstListLaboratory).isEmpty());

    // The next order carries nothing of the removed one, not even in the
    // columns its writer leaves alone.
    pickFromList(w, *w.lstListLaboratory, 0);
    // The removed order had "1" in column 16 and "D0101" in column 18, and pickFromList sets
    // neither, so blanks here show that the cells really were cleared.
    EXPECT_EQ(orders().TextMatrix(1, 16), QString());
    EXPECT_EQ(orders().TextMatrix(1, 18), QString());
}

TEST_F(OrdersGridTest, TheBlankRowIsNoOrder)
{
    frmFinal &w = workspace();
    // A count that does not match the grid tells the two ways apart: the double click leaves the 5
    // alone, Delete puts it right at 0.
    w.lblLabel8.value(36)->setText(QStringLiteral("5"));
    removeOrder(1);
    EXPECT_EQ(counter(), QStringLiteral("5")); // nothing happened
    w.cmdDelete->click();
    EXPECT_EQ(counter(), QStringLiteral("0")); // Delete counts again
    // No answer is queued in this test; a blank row must not lead to a question at all.
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(orders().Rows(), 2);
}

TEST_F(OrdersGridTest, DeleteRemovesTheCurrentOrder)
{
    frmFinal &w = workspace();
    pickFromList(w, *w.lstListLaboratory, 0);
    pickFromList(w, *w.lstListLaboratory, 1);
    pickFromList(w, *w.lstListXray, 1);
    // The rows are L009, L001 and X012 in the order of the picks, so row 2 is the blood count. Its
    // tick goes and the chemistry panel's stays.
    orders().setRow(2);
    script.answer(ui::vbYes);
    w.cmdDelete->click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("LB:L009"), QStringLiteral("XR:X012")}));
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(ticked(*w.lstListLaboratory), QStringList{w.lstListLaboratory->List(0)});
}

TEST_F(OrdersGridTest, AProfileTakesItsMembersAlong)
{
    frmFinal &w = workspace();
    ui::FlexGrid &profiles = *w.mshflexProfileList;
    // Each row has a member's code and name, then those of the profile it belongs to. Two rows
    // belong to L009, one to another profile.
    const QList<QStringList> members{{"L004", "FASTING BLOOD SUGAR", "L009", "CHEMISTRY PANEL"},
                                     {"L008", "SERUM ELECTROLYTES", "L009", "CHEMISTRY PANEL"},
                                     {"L013", "TOTAL CHOLESTEROL", "L012", "LIPID PROFILE"}};
    profiles.setRows(4);
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 4; ++col)
            profiles.setTextMatrix(row, col, members[row - 1][col - 1]);
    pickFromList(w, *w.lstListLaboratory, 0); // the chemistry panel
    pickFromList(w, *w.lstListLaboratory, 2);
    ASSERT_EQ(orders().TextMatrix(1, 2), QStringLiteral("L009"));

    script.answer(ui::vbYes);
    removeOrder(1);
    // Both rows of L009 are gone, leaving the header and the member of L012, which has moved up to
    // row 1.
    EXPECT_EQ(profiles.Rows(), 2);
    EXPECT_EQ(profiles.TextMatrix(1, 1), QStringLiteral("L013"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("LB:L005")});
}

// The index kept with an order is out of date once its list has been refilled, so the entry has to
// be found by its text.
TEST_F(OrdersGridTest, AnEntryIsFoundAgainAfterTheListsWereBuiltAgain)
{
    frmFinal &w = workspace();
    ui::CheckListBox &lab = *w.lstListLaboratory;
    pickFromList(w, lab, 1);
    const QString picked = lab.List(1);
    // The list is built again with one more entry ahead of the picked one,
    // which is ticked again by hand: the kept index is stale.
    const QStringList again = items(lab);
    lab.Clear();
    for (const QString &text : again)
        lab.AddItem(text);
    // ALBUMIN sorts to the top and pushes the others down by one: the blood count moves from 1 to
    // 2, and the kept index 1 now points at the chemistry panel.
    lab.AddItem(modExamLists::LabExamItem("ALBUMIN", "CHE", "L037"));
    lab.setSelected(2, true);
    ASSERT_EQ(lab.List(2), picked);

    script.answer(ui::vbYes);
    removeOrder(1);
    // Still four entries: the listed one was unticked, not added a second time.
    EXPECT_EQ(lab.ListCount(), 4);
    EXPECT_TRUE(ticked(lab).isEmpty());
    EXPECT_EQ(lab.List(2), picked);

    // An entry no longer listed is left alone: nothing to give back.
    pickFromList(w, lab, 0);
    lab.Clear();
    script.answer(ui::vbYes);
    removeOrder(1);
    EXPECT_EQ(lab.ListCount(), 0);
    EXPECT_FALSE(w.HasUnsentOrders());
}

struct DuplicateCase
{
    const char *department;
    const char *code;
    bool inOrders;
};

// IsInOrders takes the department as its argument but the code from CurrentExamCode, so the code
// has to be set before each question.
TEST_F(OrdersGridTest, AnOrderIsKnownByItsDepartmentAndCode)
{
    frmFinal &w = workspace();
    // An empty batch holds nothing, not even a blank code of no department.
    w.requestTab->CurrentExamCode = QStringLiteral("A");
    EXPECT_FALSE(w.requestTab->IsInOrders(QStringLiteral("LB")));
    // The blank row under the header would match a blank code with no department if it were
    // compared like an order.
    w.requestTab->CurrentExamCode.clear();
    EXPECT_FALSE(w.requestTab->IsInOrders(QString()));

    // Blanks around the department and the code are stored on purpose; the cases show that they do
    // not count in the comparison.
    for (const auto &[department, code] : {std::pair{"LB", "A"}, std::pair{" LB ", "B"}, std::pair{"LB", " C "}})
        enterOrder(w, QLatin1String(department), QLatin1String(code), QStringLiteral("EXAM"));
    // " C" finds the order stored as " C ", while "lb" does not find "LB": blanks are ignored,
    // upper and lower case are not.
    const QList<DuplicateCase> cases{
        {"LB", "A", true}, {"LB", "B", true}, {"LB", " C", true}, {"XR", "A", false}, {"LB", "D", false},
        {"lb", "A", false}, {"LB", "", false},
    };
    for (const DuplicateCase &c : cases) {
        w.requestTab->CurrentExamCode = QLatin1String(c.code);
        EXPECT_EQ(w.requestTab->IsInOrders(QLatin1String(c.department)), c.inOrders) << c.department << ":" << c.code;
    }
}

// RemoveOrderRow goes by the same pair, the department given and the code in CurrentExamCode, and
// takes the order away without asking.
TEST_F(OrdersGridTest, UntickingRemovesTheOrderOfItsOwnDepartment)
{
    frmFinal &w = workspace();
    // The x-ray's chest PA and the laboratory's blood count share a code.
    pickFromList(w, *w.lstListLaboratory, 1);
    pickFromList(w, *w.lstListXray, 0);
    pickFromList(w, *w.lstListLaboratory, 2);
    ASSERT_EQ(codes(), (QStringList{QStringLiteral("LB:L001"), QStringLiteral("XR:L001"), QStringLiteral("LB:L005")}));

    // The trailing blank must not keep the order from being found.
    w.requestTab->CurrentExamCode = QStringLiteral("L001 ");
    w.requestTab->RemoveOrderRow(QStringLiteral("XR"));
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("LB:L001"), QStringLiteral("LB:L005")}));
    // Not in the orders: nothing changes.
    w.requestTab->RemoveOrderRow(QStringLiteral("US"));
    EXPECT_EQ(orders().Rows(), 3);
    w.requestTab->RemoveOrderRow(QStringLiteral("LB"));
    EXPECT_EQ(codes(), QStringList{QStringLiteral("LB:L005")});

    // The only order is blanked, wholly.
    w.requestTab->CurrentExamCode = QStringLiteral("L005");
    w.requestTab->RemoveOrderRow(QStringLiteral("LB"));
    EXPECT_EQ(orders().Rows(), 2);
    // Twenty blank cells joined by nineteen bars: the last order's row stays in the grid but holds
    // nothing.
    EXPECT_EQ(order(1), QString(19, u'|'));
    // The caller looks after its list entry and the count.
    EXPECT_EQ(ticked(*w.lstListLaboratory).size(), 2);
    EXPECT_TRUE(script.shown().isEmpty());
}

// ---- In a patient's workspace, with the nurse's mouse

class OrdersInWorkspaceTest : public WorkspaceTest
{
};

TEST_F(OrdersInWorkspaceTest, DoubleClickOnAnOrderRemovesIt)
{
    // The steps are only handed over here; they run while the workspace is open, during the call
    // to open() at the end of the test.
    expectWorkspace([&](frmFinal &w) {
        // The picks below use the entries 0 and 2 of the list, so it needs at least three.
        ASSERT_GT(w.lstListLaboratory->ListCount(), 2);
        EXPECT_EQ(w.lblLabel8.value(36)->text(), QStringLiteral("0"));
        pickFromList(w, *w.lstListLaboratory, 0);
        pickFromList(w, *w.lstListLaboratory, 2);
        EXPECT_EQ(w.lblLabel8.value(36)->text(), QStringLiteral("2"));
        const QString kept = w.mshflexOrders->TextMatrix(1, 2);

        ui::FlexGrid &grid = *w.mshflexOrders;
        script.answer(ui::vbYes);
        // The point lies in the second order's row. The current row is not set by hand this time,
        // so the removal has to find it from the mouse.
        const QPoint point = grid.cellPoint(2, 1);
        ASSERT_FALSE(point.isNull());
        QWidget *target = grid.inputWidget(2);
        // A double click reaches a widget as a press and a release followed by the double click
        // itself, and the test sends the same sequence.
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(1, 2), kept);
        EXPECT_EQ(w.lblLabel8.value(36)->text(), QStringLiteral("1"));
        EXPECT_FALSE(w.lstListLaboratory->Selected(2));
        EXPECT_TRUE(w.lstListLaboratory->Selected(0));
        EXPECT_TRUE(script.messages().last().startsWith(QStringLiteral("This transaction will remove ")));

        // On screen the visible columns share the grid's own width.
        const int share = qRound(ui::pixelsToTwipsX(grid.width()) / 13.0) + 500;
        EXPECT_EQ(grid.ColWidth(1), share);
        EXPECT_EQ(grid.ColWidth(8), share + 2500);
    });
    EXPECT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), modOpenPatient::Outcome::Closed);
}

} // namespace
