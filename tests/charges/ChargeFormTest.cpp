// Post Charges as it opens: the entry grid and its box, the rows appended
// and deleted, the keys, the department list, the enlarged list, the patient
// fund, and the two openers (the workspace and the late-charge search).

#include "ChargesFixture.h"
#include "support/CutText.h"

#include "charges/frmCashAssessment.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmSearchRecievable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// The form's resting prompt as well as the department's own. Cases that expect no box look for
// this text still standing after the move.
const QString kDeptPrompt = QStringLiteral("Enter Department Code.");
const QString kItemPrompt =
    QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key");
const QString kQuantityPrompt = QStringLiteral("Enter quantity to charge.");
const QString kPricePrompt = QStringLiteral("Enter unit price.");

// The settings, openCharges(), fillRow() and the script of answers come from ChargesTest. A test
// sets its hospital and ward settings first and then opens the form. It calls reopen() when it
// needs another form, because a form already open is not expected to follow a later setting.
class ChargeFormTest : public ChargesTest
{
protected:
    // Ends the current form so that the next openCharges() builds a new one. A reference taken
    // before this call must not be used after it, which is why the loops take their form inside
    // the loop body.
    void reopen()
    {
        testsupport::unloadBetweenCases<frmCharge>();
        // Qt holds a deferred delete until control is back in the event loop, and a test looping
        // over cases does not go there by itself. The null receiver delivers the pending deletes
        // of all objects now, so no old form lingers into the next case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Moves the current cell as the nurse's click or arrow would.
    static void moveTo(frmCharge &form, int row, int col)
    {
        // Row and column change one after the other, so the cell at the new row and the old column
        // is current for a moment. From row 1, column 2, a move to row 2, column 4 passes through
        // row 2, column 2.
        form.mshflexEntry->setRow(row);
        form.mshflexEntry->setCol(col);
    }
};

TEST_F(ChargeFormTest, ANewFormHasOneNumberedRowWithTheBoxOverTheDepartment)
{
    // The two settings of a case, then the widths expected of the columns that depend on them.
    struct Case
    {
        bool showAmount;
        bool dosage;
        int description, price, amount, dosageWidth;
    };
    // The dosage column takes its room from the description. With amounts shown, 4000 + 1000 +
    // 1000 + 0 becomes 3000 + 1000 + 1000 + 1000, so these four columns come to 6000 either way.
    for (const Case &c : {Case{false, false, 4000, 0, 0, 0}, Case{true, false, 4000, 1000, 1000, 0},
                          Case{true, true, 3000, 1000, 1000, 1000}}) {
        SCOPED_TRACE(testing::Message() << "show amount " << c.showAmount << ", dosage " << c.dosage);
        hospitalInfo(QStringLiteral("IsShowAmount"), c.showAmount ? 1 : 0);
        setting(QStringLiteral("NSShowDosagePostMedicines"), c.dosage ? 1 : 0);
        frmCharge &form = openCharges();
        const ui::FlexGrid &grid = *form.mshflexEntry;
        // The count stays at 22 in each case. A column that is not wanted is drawn with width 0
        // and not removed, so the column numbers used throughout these tests hold under any of the
        // settings tried here.
        EXPECT_EQ(grid.Cols(), 22);
        EXPECT_EQ(grid.Rows(), 2);
        // The first number of a new grid carries a leading space. Once a deletion has renumbered
        // the rows the same cell reads "1" without it, as the deletion test expects, so the two
        // texts are not interchangeable.
        EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral(" 1"));
        EXPECT_EQ(grid.TextMatrix(0, 18), QStringLiteral("Dosage ID"));
        // Columns 3 to 7, then 11, 18 and 20. Price and amount (5 and 6) vanish together when
        // amounts are off, column 7 is one unit wide in all three cases, and 11 and 20 stay at 0.
        EXPECT_EQ((QList<int>{grid.ColWidth(3), grid.ColWidth(4), grid.ColWidth(5), grid.ColWidth(6), grid.ColWidth(7),
                              grid.ColWidth(11), grid.ColWidth(18), grid.ColWidth(20)}),
                  (QList<int>{c.description, 1000, c.price, c.amount, 1, 0, c.dosageWidth, 0}));
        // The width is derived from the number column, so the two must change together: a number
        // column of 500 would give 700 here, and the last column takes that same width.
        EXPECT_EQ(grid.ColWidth(1), 2 * grid.ColWidth(0) - 300);
        EXPECT_EQ(grid.ColWidth(21), grid.ColWidth(1));
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_TRUE(form.txtEntry->isVisible());
        // As long as a ward's own stock code ("EM3MW").
        EXPECT_EQ(form.txtEntry->maxLength(), 5);
        EXPECT_EQ(form.lblMessage->text(), kDeptPrompt);
        EXPECT_FALSE(form.cmdOption[0]->isEnabled());
        EXPECT_FALSE(form.cmdOption[1]->isEnabled());
        reopen();
    }
}

TEST_F(ChargeFormTest, TheBoxOpensOnlyWhereTheRowAndTheSettingsLetIt)
{
    // One cell entered on a form whose first row is already filled. The row's contents and the
    // three settings decide whether the box opens, and the prompt tells which kind of entry it
    // opened for.
    struct Case
    {
        const char *name;
        QStringList row1;          // columns 1.. of row 1
        QString fixedRate;         // column 19 of row 1
        QString package;           // column 15 of row 1
        bool editAmount = false;   // IsAllowEditAmount
        bool noExclude = false;    // NoPackageItemExclude
        bool dontMix = false;      // DontMixPackages
        int row, col;              // the cell entered
        bool boxShown;
        QString prompt;
    };
    // The texts fill row 1 from column 1 on, so the third is the description in column 3 and the
    // last the amount in column 6: 2 at 5.5 is 11.
    const QStringList item{QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL 500MG TAB"),
                           QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("11")};
    // Stops at the quantity, so the price cell of a doctor's line is still empty when the box is
    // expected to open on it.
    const QStringList doctor{QStringLiteral("MD"), QStringLiteral("D0110"), QStringLiteral("DR. REYES"),
                             QStringLiteral("1")};
    // Most cases differ from a neighbour in one thing, which shows what decides. The same item at
    // column 5 is locked as it stands, open with a fixed rate of "N", and open again where nurses
    // may edit amounts. In the last case the package is on row 1 while the cell entered is on row
    // 2: the first row closes the rows below it.
    const QList<Case> cases{
        {"no department: the item column takes nothing", {}, {}, {}, false, false, false, 1, 2, false, kDeptPrompt},
        {"department typed: the item code", {QStringLiteral("PH")}, {}, {}, false, false, false, 1, 2, true, kItemPrompt},
        {"no description yet: no quantity", {QStringLiteral("PH"), QStringLiteral("X")}, {}, {}, false, false, false, 1, 4,
         false, kDeptPrompt},
        {"an item: its quantity", item, {}, {}, false, false, false, 1, 4, true, kQuantityPrompt},
        {"the description is never typed", item, {}, {}, false, false, false, 1, 3, false, kDeptPrompt},
        {"a stock item's price is locked", item, {}, {}, false, false, false, 1, 5, false, kDeptPrompt},
        {"the amount is never typed", item, {}, {}, false, false, false, 1, 6, false, kDeptPrompt},
        {"a doctor's fee opens the price", doctor, {}, {}, false, false, false, 1, 5, true, kPricePrompt},
        {"a service without a fixed rate opens the price", item, QStringLiteral("N"), {}, false, false, false, 1, 5,
         true, kPricePrompt},
        {"hospitals letting nurses edit amounts", item, {}, {}, true, false, false, 1, 5, true, kPricePrompt},
        {"a package row under no-exclusion takes nothing", item, {}, QStringLiteral("PKG01"), false, true, false, 1, 4,
         false, kDeptPrompt},
        {"a package row otherwise takes its quantity", item, {}, QStringLiteral("PKG01"), false, false, false, 1, 4,
         true, kQuantityPrompt},
        {"a grid beginning with a package takes no typed row", item, {}, QStringLiteral("PKG01"), false, false, true, 2,
         1, false, kDeptPrompt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsAllowEditAmount"), c.editAmount ? 1 : 0);
        setting(QStringLiteral("NoPackageItemExclude"), c.noExclude ? 1 : 0);
        setting(QStringLiteral("DontMixPackages"), c.dontMix ? 1 : 0);
        frmCharge &form = openCharges();
        ui::FlexGrid &grid = *form.mshflexEntry;
        // The header and two lines, so that the last case has a row 2 to enter.
        grid.setRows(3);
        fillRow(form, 1, c.row1);
        // The rate mark and the package are written through the line's named fields, since the
        // texts given to fillRow stop at column 6 and these two lie in columns 19 and 15.
        form.lines().set(1, &frmCharge::Line::fixedRate, c.fixedRate);
        form.lines().set(1, &frmCharge::Line::package, c.package);
        // A new form already stands on row 1, column 1. Going out to column 2 and back enters that
        // cell again, this time over the row just filled.
        grid.setCol(2);
        grid.setCol(1);
        // Entering column 1 can leave the box open with a prompt of its own. Both are put back to
        // rest here, so that what is seen below comes from the move being tested.
        form.txtEntry->hide();
        form.lblMessage->setText(kDeptPrompt);
        moveTo(form, c.row, c.col);
        EXPECT_EQ(form.txtEntry->isVisible(), c.boxShown);
        EXPECT_EQ(form.lblMessage->text(), c.prompt);
        if (c.boxShown) {
            // The opened box starts from what the cell holds, so entering it unchanged keeps the
            // value. For the doctor's price both are empty.
            EXPECT_EQ(form.txtEntry->text(), grid.TextMatrix(c.row, c.col));
        }
        reopen();
    }
}

TEST_F(ChargeFormTest, LeavingACompleteRowAppendsOneNumberedBlankRow)
{
    // With amounts shown, price and amount are part of the visible row, and a row lacking its
    // amount counts as incomplete below.
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    nursingSetting(QStringLiteral("AllowZeroMD"), 1);
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;

    // An incomplete row (no amount yet) appends nothing.
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL"), QStringLiteral("2")});
    moveTo(form, 1, 2);
    EXPECT_EQ(grid.Rows(), 2);

    // Supplies columns 5 and 6, the price and amount the first filling left out: 2 at 5.5 is 11.
    // The move that follows stays within row 1, so leaving a cell of a complete row is enough to
    // append; the nurse need not leave the row itself.
    fillRow(form, 1, {{}, {}, {}, {}, QStringLiteral("5.5"), QStringLiteral("11")});
    moveTo(form, 1, 4);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // Leaving the complete row again while the last row is blank: nothing.
    moveTo(form, 1, 2);
    EXPECT_EQ(grid.Rows(), 3);

    // A doctor's fee at zero is complete where the hospital allows it.
    fillRow(form, 2, {QStringLiteral("MD"), QStringLiteral("D0110"), QStringLiteral("DR. REYES"), QStringLiteral("1"),
                      QStringLiteral("0"), QStringLiteral("0")});
    // The moves go into row 2 and then across it. However many of its cells are left on the way,
    // one blank row is added: three rows become four, the header included.
    moveTo(form, 2, 4);
    moveTo(form, 2, 1);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(form.IsEntryRowComplete(2));

    nursingSetting(QStringLiteral("AllowZeroMD"), 0);
    // The program also keeps this switch in memory, so it is turned off there as well as in the
    // stored setting. The same doctor's line at 0 is then no longer complete, although nothing in
    // the row changed.
    modStart::AllowZeroMD = false;
    EXPECT_FALSE(form.IsEntryRowComplete(2));
}

TEST_F(ChargeFormTest, DeletingARowAsksFirstAndKeepsTheRowsNumbered)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;

    // F3 on the blank row: nothing to delete.
    script.answer(ui::vbOK);
    // The reply is scripted before the key is pressed, because the box comes up inside the key's
    // handling and needs its answer waiting.
    QTest::keyClick(form.txtEntry, Qt::Key_F3);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Row cannot be deleted because there are no entries yet.")});
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));

    // The only row, answered No, then Yes: emptied, still numbered.
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL")});
    script.clearShown();
    script.answer(ui::vbNo);
    QTest::keyClick(form.txtEntry, Qt::Key_F3);
    // The item code is still there after No. The Yes that follows goes through the delete button,
    // so one question is asked by each of the two ways to delete.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("PH-PCM500"));
    script.answer(ui::vbYes);
    form.Command1[4]->click();
    // Nothing was cleared between the two deletions, so both questions are listed. Each names the
    // row by its description, not by its item code.
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are you sure to delete PARACETAMOL?"),
                                              QStringLiteral("Are you sure to delete PARACETAMOL?")}));
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Confirmation"));
    // The grid does not shrink below its header and one line. The last line is blanked in place
    // and keeps its number, which leaves the nurse a row to type in.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_FALSE(form.EntryRowHasData(1));

    // Of three rows the middle one goes and the rest are renumbered.
    grid.setRows(4);
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("A"), QStringLiteral("FIRST")});
    fillRow(form, 2, {QStringLiteral("CS"), QStringLiteral("B"), QStringLiteral("SECOND")});
    fillRow(form, 3, {QStringLiteral("NS"), QStringLiteral("C"), QStringLiteral("THIRD")});
    // A deletion acts on the current row, so row 2 must be made current before F3.
    moveTo(form, 2, 1);
    script.answer(ui::vbYes);
    QTest::keyClick(form.txtEntry, Qt::Key_F3);
    // The numbers close up behind the deleted row: THIRD was row 3 and is now 2, with no gap left.
    EXPECT_EQ(column(grid, 3), (QStringList{QStringLiteral("FIRST"), QStringLiteral("THIRD")}));
    EXPECT_EQ(column(grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(ChargeFormTest, PackageRowsAreKeptFromTheDeleteButtonButNotFromF3)
{
    setting(QStringLiteral("NoPackageItemExclude"), 1);
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("A"), QStringLiteral("PACKAGED")});
    // The package code on the line is what makes this a package row; its department, item and
    // description are those of any other row.
    form.lines().set(1, &frmCharge::Line::package, QStringLiteral("PKG01"));
    script.answer(ui::vbOK);
    form.Command1[4]->click();
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Sorry, you are not allowed to exclude package items.\r\n\r\nIf you want to "
                                         "clear the grid, please use Ignore All button.")});
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("PACKAGED"));
    script.answer(ui::vbYes);
    // Sent to the form and not to the entry box, since under this setting a package row may have
    // no box open to take the key.
    QTest::keyClick(&form, Qt::Key_F3);
    EXPECT_FALSE(form.EntryRowHasData(1));
}

TEST_F(ChargeFormTest, IgnoreAllClearsTheGridOnlyWhenConfirmed)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &grid = *form.mshflexEntry;
    grid.setRows(3);
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("A"), QStringLiteral("FIRST")});
    script.answer(ui::vbNo);
    form.Command1[5]->click();
    // The row count shows that No touched nothing: the blank second line is still there along with
    // the typed one.
    EXPECT_EQ(grid.Rows(), 3);
    script.answer(ui::vbYes);
    form.Command1[5]->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Entered data will be cleared. Do you want to continue?"));
    // Back to the state of a new form: the header, one blank line and the department prompt.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_FALSE(form.EntryRowHasData(1));
    EXPECT_EQ(form.lblMessage->text(), kDeptPrompt);
}

TEST_F(ChargeFormTest, ApostrophesNeverArriveAndDepartmentsArePickedByDoubleClick)
{
    frmCharge &form = openCharges();
    // Typed key by key, since the apostrophe is dropped as it is typed: of the three characters
    // sent, two arrive.
    QTest::keyClicks(form.txtEntry, QStringLiteral("P'H"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("PH"));

    EXPECT_EQ(form.lvwDepartments->itemCount(), 5);
    // The index counts from 0, so 2 is the third of the five departments. The double-click handler
    // is called directly and works from the selection alone.
    form.lvwDepartments->setSelectedIndex(2);
    form.lvwDepartments_DblClick();
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("CS"));

    // Away from the department column the list puts nothing in the box.
    fillRow(form, 1, {QStringLiteral("CS")});
    moveTo(form, 1, 2);
    // Stands for an item code being typed. Were the column not checked, the double-click would
    // overwrite it with a department code.
    form.txtEntry->setText(QStringLiteral("X"));
    form.lvwDepartments->setSelectedIndex(1);
    form.lvwDepartments_DblClick();
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("X"));
}

TEST_F(ChargeFormTest, ExpandListEnlargesThePostedListAndTwoClicksRestoreIt)
{
    setting(QStringLiteral("NurseExpandChargesEntered"), 1);
    frmCharge &form = openCharges();
    ASSERT_TRUE(form.cmdExpand->isVisible());
    // The layout is worked out when events are handled. A height read before that would not be the
    // one on the screen, so events are run before each measurement.
    QCoreApplication::processEvents();
    const int restored = form.fraList->height();
    form.cmdExpand->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.ChargeListExpanded);
    EXPECT_EQ(form.cmdExpand->text(), QStringLiteral("X"));
    EXPECT_FALSE(form.fraEntry->isVisible());
    const int expanded = form.fraList->height();
    EXPECT_GT(expanded, restored);
    form.cmdExpand->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.ChargeListExpanded);
    EXPECT_EQ(form.cmdExpand->text(), QStringLiteral("Expand List"));
    EXPECT_TRUE(form.fraEntry->isVisible());
    // Compared with the enlarged height and not with the first one, so the test does not depend on
    // the list returning to the exact pixel.
    EXPECT_LT(form.fraList->height(), expanded);

    reopen();
    setting(QStringLiteral("NurseExpandChargesEntered"), 0);
    // Whether the button shows is settled as the form opens, so the setting is turned off between
    // two openings.
    EXPECT_FALSE(openCharges().cmdExpand->isVisible());
}

TEST_F(ChargeFormTest, TheTwoOpenersShowTheirModeSettingsAndFund)
{
    // What is set up for one opening, then what the form must show for it. Each opener is tried
    // with the tanks on and with them off.
    struct Case
    {
        const char *name;
        bool receivable;
        const char *client;
        bool tanks;
        bool switch89;
        // What the form shows.
        QString caption;
        bool cdf, legend, note, readSwitch;
    };
    // The rules behind the table: the fund button needs both the workspace and the client ZORV;
    // the legend needs the workspace and the tanks; the note stands exactly where the legend does
    // not; and the switch is read the same by both openers.
    const QList<Case> cases{
        {"workspace, ZORV, tanks", false, "ZORV", true, true, QStringLiteral("POST CHARGES"), true, true, false, true},
        {"workspace, ZORV, no tanks", false, "ZORV", false, false, QStringLiteral("POST CHARGES"), true, false, true,
         false},
        {"workspace, another hospital, tanks", false, "DEMO", true, true, QStringLiteral("POST CHARGES"), false, true,
         false, true},
        {"late charges, ZORV, tanks", true, "ZORV", true, true, QStringLiteral("RECEIVABLE UPDATE"), false, false,
         true, true},
        {"late charges, another hospital", true, "DEMO", false, false, QStringLiteral("RECEIVABLE UPDATE"), false,
         false, true, false},
    };
    // The late-charge opener turns an account away when this flag is 0, as
    // AnInvoicedAccountTakesNoLateCharges shows, so the receivable cases need it at 1.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = '2610439'"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        hospitalInfo(QStringLiteral("Clientname"), QString::fromLatin1(c.client));
        setting(QStringLiteral("NurseAllowOpenCloseTank"), c.tanks ? 1 : 0);
        inventorySwitch89(c.switch89);
        // An earlier opening's switch must not carry over.
        ui::form<frmCharge>().InventorySwitch89 = !c.switch89;
        // The late-charge form can be looked at only while its modal window is up. What it shows
        // is copied out here, and the checks below then serve both openers alike.
        struct Seen
        {
            QString caption, patient, dept;
            bool receivable = false, cdf = false, legend = false, note = false, closeTank = false, switch89 = false;
        } seen;
        const auto look = [&seen](frmCharge &form) {
            seen = {form.windowTitle(), form.patient().IdNum + u'|' + form.txtPno->text() + u'|' + form.txtPatient->text(),
                    form.deptCode(), form.receivableMode(), form.cmdCDF->isVisible() && form.cmdCDF->isEnabled(),
                    form.frOxLegend->isVisible(), form.lblLabelPost16->isVisible(), form.cmdCloseTank->isVisible(),
                    form.InventorySwitch89};
        };
        if (c.receivable) {
            // Set before the search opens the form, because the call below returns only when the
            // modal window has closed. The cast relies on the script calling this for the window
            // named frmCharge.
            script.onModal(QStringLiteral("frmCharge"), [&look](QDialog &dialog) { look(static_cast<frmCharge &>(dialog)); });
            frmSearchRecievable search;
            search.OpenReceivableUpdate(kPatient, kHospNum);
        } else {
            look(openCharges());
        }
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.patient, QStringLiteral("2610439|00334801|DRUMMOND, ALASTAIR IAN"));
        EXPECT_EQ(seen.dept, QStringLiteral("4SW"));
        EXPECT_EQ(seen.receivable, c.receivable);
        EXPECT_EQ(seen.cdf, c.cdf);
        EXPECT_EQ(seen.legend, c.legend);
        // The close-tank button has no column of its own in the table: it must show exactly where
        // the legend does.
        EXPECT_EQ(seen.closeTank, c.legend);
        EXPECT_EQ(seen.note, c.note);
        // The form was given the opposite value before opening, so a match means that the opening
        // itself read the switch.
        EXPECT_EQ(seen.switch89, c.readSwitch);
        reopen();
    }
}

TEST_F(ChargeFormTest, TheHeaderCaptionsNameEachBoxAndTellTheAttendingDoctorsApart)
{
    // Takes the header both windows are built on, so one list of captions covers Post Charges and
    // the cash assessment.
    const auto expectCaptions = [](PatientHeaderForm &form) {
        const std::pair<QLineEdit *, const char *> boxes[] = {
            {form.txtPatient, "Patient Name"},  {form.txtDoctor1, "Admitting Dr."}, {form.txtDoctor2, "Attending Dr."},
            {form.txtDoctor3, "Attending Dr2."}, {form.txtId, "Admission #"},       {form.txtPno, "Hospital #"},
            {form.txtDateAdmitted, "Adm. Date"}, {form.txtDob, "Birthdate"},        {form.txtRoom, "Room #"},
            {form.txtBloodType, "B.T."},        {form.txtSex, "Sex"},              {form.txtAge, "Age"},
            {form.txtDiagnosis, "Diagnosis"},   {form.txtAdiet, "Diet"},           {form.txtStatus, "Status"},
            {form.txtDateDischarged, "Dcr. Date"},
        };
        for (const auto &[box, caption] : boxes) {
            SCOPED_TRACE(caption);
            QLabel *label = nullptr;
            for (QLabel *candidate : form.findChildren<QLabel *>()) {
                // The label is found through the box it is buddy to, not by its name or place.
                // This also proves that each caption is tied to its own box, which telling
                // "Attending Dr." from "Attending Dr2." depends on.
                if (candidate->buddy() == box)
                    label = candidate;
            }
            // Guards the uses of label below. A failure leaves only this lambda, so the other
            // window is still checked.
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), QLatin1String(caption));
            // The cash assessment is built but not shown, so its captions are compared by text
            // alone. Visibility and width are checked on Post Charges.
            if (form.isVisible()) {
                EXPECT_TRUE(label->isVisible());
                EXPECT_GE(label->width(), label->sizeHint().width()); // nothing cut off
            }
        }
    };
    {
        SCOPED_TRACE("Post Charges");
        expectCaptions(openCharges());
    }
    {
        SCOPED_TRACE("cash assessment");
        frmCashAssessment assessment;
        expectCaptions(assessment);
    }
}

TEST_F(ChargeFormTest, AnInvoicedAccountTakesNoLateCharges)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 0 WHERE IDNum = '2610439'"));
    frmSearchRecievable search;
    script.answer(ui::vbOK);
    search.OpenReceivableUpdate(kPatient, kHospNum);
    // Must stop the test when it fails, since the lines below read the first box shown.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Record indicates that the Patient's Account was already been "
                                                     "invoiced. \r\n Please contact Accounts Receivable Section."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    // The refusal comes before the charge form is loaded, so no form is left behind that could
    // take a charge.
    EXPECT_FALSE(ui::isLoaded<frmCharge>());
}

TEST_F(ChargeFormTest, TheFundButtonShowsTheBillAndTheFundBalance)
{
    hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("ZORV"));
    frmCharge &form = openCharges();
    ASSERT_TRUE(form.cmdCDF->isVisible());
    // Filled while the fund window is up. If the window never opens the list stays empty and the
    // comparison fails.
    QStringList figures;
    script.onModal(QStringLiteral("frmCdfViewing"), [&figures](QDialog &dialog) {
        auto &cdf = static_cast<frmCdfViewing &>(dialog);
        figures = {cdf.txtHospBill->text(), cdf.txtTotalCDF->text(), cdf.txtPaidCDF->text(), cdf.txtCDFBalance->text(),
                   cdf.txtNetHospBill->text()};
    });
    form.cmdCDF->click();
    // The balance is what remains of the fund: 5,000.00 less the 1,500.00 paid is 3,500.00.
    EXPECT_EQ(figures, (QStringList{QStringLiteral("34,902.00"), QStringLiteral("5,000.00"), QStringLiteral("1,500.00"),
                                    QStringLiteral("3,500.00"), QStringLiteral("28,402.00")}));

    // A fund used up shows no button.
    reopen();
    // Paying the whole amount brings the balance to 0. The form was unloaded first, so the button
    // is decided anew from the changed figures.
    db.exec(QStringLiteral("UPDATE BILLING..tbParsCDFTransaction SET PaidAmount = CDFAmount WHERE HospNum = ?"), {kHospNum});
    EXPECT_FALSE(openCharges().cmdCDF->isVisible());
}

TEST_F(ChargeFormTest, AWardsOwnStockCodeReadsWholeInTheDepartmentList)
{
    frmCharge &form = openCharges();
    // A ward's own stock has a code of five characters ("EM3MW").
    form.lvwDepartments->addItem(QStringLiteral("EM3MW"), {QStringLiteral("MEDICAL WARD MEDICINES")});
    QCoreApplication::processEvents();
    const ui::ListView &list = *form.lvwDepartments;
    // Qt's item views keep the style's focus margin and one more pixel free on each side of a
    // text. A margin of 2 makes 2 * (2 + 1) = 6 pixels that the column needs beyond the code
    // itself.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int index = 0; index < list.itemCount(); ++index) {
        SCOPED_TRACE(list.itemText(index).toStdString());
        // The added code is measured along with those the list already had. A column narrower than
        // this would shorten the code with an ellipsis.
        EXPECT_LE(list.fontMetrics().horizontalAdvance(list.itemText(index)) + margins, list.columnWidth(0));
    }
}

} // namespace

// Stands outside the unnamed namespace but still finds ChargeFormTest, because the names of an
// unnamed namespace can be seen through the rest of its source file.
TEST_F(ChargeFormTest, ThePatientsHeaderAndTheEntryGridReadWholeOnALaptop)
{
    // The header's names and the grid's captions ("Item #" among them), with
    // the amounts shown and the dosage column, the widest the form draws.
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    setting(QStringLiteral("NSShowDosagePostMedicines"), 1);
    frmCharge &form = openCharges();
    // Returns the texts that do not fit. They are printed on failure, so the message names the
    // captions to widen.
    const QStringList cut = testsupport::cutTextsOnALaptop(form);
    EXPECT_EQ(cut, QStringList{}) << cut.join(u'\n').toStdString();
}

namespace {

// Every way out of Post Charges says once that typed charges are lost; an
// untouched form is confirmed at Close and Escape and left at its X.
TEST_F(ChargeFormTest, EveryWayOutAsksOnceBeforeTypedChargesGo)
{
    const QString leaving = QStringLiteral("Are you sure you want to leave Post Charges?");
    // A leave case tells the shared check how to open the form, type into it and see that the
    // typing survived. The question is the text expected over typed charges, the confirmation the
    // shorter one expected over an untouched form.
    const testsupport::LeaveCase<frmCharge> charges{
        .open =
            [&](const std::function<void(frmCharge &)> &step) {
                // The form is unloaded as soon as the step returns, so a step must not keep its
                // reference. Each step thus begins on a form that no earlier one has touched.
                step(openCharges());
                reopen();
            },
        .type =
            [&](frmCharge &form) {
                fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL 500MG TAB"),
                                  QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("11")});
                // The box on the quantity, whose typing takes digits only.
                moveTo(form, 1, frmCharge::colQuantity);
            },
        .typingKept = [](frmCharge &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("PH-PCM500"); },
        .question = QStringLiteral("Entered charge(s) will not be saved. \r\n") + leaving,
        .confirmation = leaving,
    };
    // The same typed line is tried against the Close button, Escape pressed in the entry box, and
    // the X of the window.
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmCharge>(
        script, charges,
        {testsupport::closeButton<frmCharge>([](frmCharge &form) { return form.cmdClose; }),
         testsupport::escapeIn<frmCharge>([](frmCharge &form) { return static_cast<QWidget *>(form.txtEntry); }),
         testsupport::windowX<frmCharge>()});
}

// Ignore All empties the typed charges only when the nurse agrees: Enter
// and No keep them, and with nothing typed nothing is asked.
TEST_F(ChargeFormTest, IgnoreAllAsksEveryTimeOverTypedChargesAndEnterKeepsThem)
{
    // Gives no confirmation, unlike the case for leaving: these steps ask nothing when nothing is
    // typed.
    const testsupport::LeaveCase<frmCharge> charges{
        .open =
            [&](const std::function<void(frmCharge &)> &step) {
                step(openCharges());
                reopen();
            },
        .type =
            [&](frmCharge &form) {
                fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL 500MG TAB"),
                                  QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("11")});
            },
        .typingKept = [](frmCharge &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("PH-PCM500"); },
        .question = QStringLiteral("Entered charge(s) will not be saved. \r\nAre you sure you want to leave Post Charges?"),
    };
    // Each step brings its own question, since clearing the grid and changing one line's
    // department lose different things.
    testsupport::expectEveryStepAsksOverTypedWork<frmCharge>(
        script, charges,
        {{"Ignore All", [](frmCharge &form) { form.Command1[5]->click(); },
          QStringLiteral("Entered data will be cleared. Do you want to continue?")},
         {"the department changed",
          [](frmCharge &form) {
              // Row 1 holds an item of PH. Entering CS over its department would take that item
              // off the line, so the question names the item by its description before anything is
              // removed.
              moveTo(form, 1, frmCharge::colDept);
              form.txtEntry->setText(QStringLiteral("CS"));
              QTest::keyClick(form.txtEntry, Qt::Key_Return);
          },
          QStringLiteral("This will remove PARACETAMOL 500MG TAB.\r\n\r\nAre you sure you want to continue?")}});
}

// A quantity typed in the open box and not entered is the nurse's work:
// Close and Ignore All ask over it, and after No (or Enter) the box still
// holds it where she typed it; what she then enters is what the line holds.
TEST_F(ChargeFormTest, CloseAndIgnoreAllCountAQuantityOpenInItsBox)
{
    const QString leaving = QStringLiteral("Are you sure you want to leave Post Charges?");
    const testsupport::LeaveCase<frmCharge> openQuantity{
        .open =
            [&](const std::function<void(frmCharge &)> &step) {
                step(openCharges());
                reopen();
            },
        .type =
            [](frmCharge &form) {
                // The line as its item step left it, its quantity box open
                // and a new quantity typed there.
                fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL 500MG TAB"),
                                  QStringLiteral("1"), QStringLiteral("5.5"), QStringLiteral("5.5")});
                moveTo(form, 1, frmCharge::colQuantity);
                // Selects the 1 already in the box, so that the typed 4 replaces it and does not
                // join it as 14 or 41.
                form.txtEntry->selectAll();
                QTest::keyClicks(form.txtEntry, QStringLiteral("4"));
            },
        .typingKept =
            [](frmCharge &form) {
                // The 4 has not been entered into the grid yet, so the box itself is examined:
                // still open, still holding the 4, and still on the quantity column.
                return form.txtEntry->isVisible() && form.txtEntry->text() == QLatin1String("4") &&
                       form.mshflexEntry->Col() == frmCharge::colQuantity;
            },
        .question = QStringLiteral("Entered charge(s) will not be saved. \r\n") + leaving,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmCharge>(
        script, openQuantity,
        {{"Ignore All", [](frmCharge &form) { form.Command1[5]->click(); },
          QStringLiteral("Entered data will be cleared. Do you want to continue?")}});
    // Close confirms every leave: over nothing typed its confirmation asks.
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmCharge>(
        script,
        testsupport::LeaveCase<frmCharge>{.open = openQuantity.open, .type = openQuantity.type,
                                          .typingKept = openQuantity.typingKept, .question = openQuantity.question,
                                          .confirmation = leaving},
        {testsupport::closeButton<frmCharge>([](frmCharge &form) { return form.cmdClose; })});

    // The whole course once by hand: type 4, press Close, refuse with Enter, then enter the
    // quantity.
    frmCharge &form = openCharges();
    openQuantity.type(form);
    script.pressOnBox(Qt::Key_Return);
    form.cmdClose->click();
    // The Enter below makes sense only if the box is still open with the 4 in it, so the test
    // stops here otherwise.
    ASSERT_TRUE(openQuantity.typingKept(form));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCharge::colQuantity), QStringLiteral("4"));
    // Nothing scripted is left over, so the one Enter meant for a box was used on the leave
    // question.
    EXPECT_EQ(script.pending(), 0);
    reopen();
}

// Leaving Post Charges asks first; with charges typed and not saved the
// question says they are lost, and No keeps them.
TEST_F(ChargeFormTest, TheLeaveQuestionSaysWhenTypedChargesAreLost)
{
    const QString question = QStringLiteral("Are you sure you want to leave Post Charges?");
    frmCharge &form = openCharges();
    fillRow(form, 1, {QStringLiteral("PH"), QStringLiteral("PH-PCM500"), QStringLiteral("PARACETAMOL 500MG TAB"),
                      QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("11")});
    script.answer(ui::vbNo);
    form.cmdClose->click();
    // The loss is told in front of the usual question and in the same box, so one No answers both.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Entered charge(s) will not be saved. \r\n") + question});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("PH-PCM500"));
    // Escape asks the same.
    script.clearShown();
    script.answer(ui::vbNo);
    QTest::keyClick(form.txtEntry, Qt::Key_Escape);
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(form.isVisible());

    script.clearShown();
    // Starts at column 1, which leaves the row number in column 0, and ends at the last column, 21
    // of the 22. With the line empty, the question below comes without the warning of loss.
    form.mshflexEntry->blankRow(1, 1, form.mshflexEntry->Cols() - 1);
    script.answer(ui::vbYes);
    form.cmdClose->click();
    EXPECT_EQ(script.messages(), QStringList{question});
    EXPECT_FALSE(form.isVisible());
}

} // namespace

// At the ward's 1366x768 screens the posted list shows several lines under
// the entry (not two), the window fits the screen, and a line chosen in it
// is chosen whole.
TEST_F(ChargeFormTest, ThePostedListShowsSeveralLinesAtTheWardsScreenSize)
{
    for (const bool receivable : {false, true}) {
        SCOPED_TRACE(receivable ? "late charges" : "Post Charges");
        // Taken directly and not through openCharges(), because the mode has to be set before the
        // form is first shown.
        frmCharge &form = ui::form<frmCharge>();
        form.setReceivableMode(receivable);
        form.resize(1300, 700);
        form.show();
        QCoreApplication::processEvents();
        // Asking for 700 does not ensure it: Qt will not make a window smaller than its contents'
        // minimum. A form needing more than 728 pixels would fail here.
        EXPECT_LE(form.height(), 768 - 40);
        // An estimate of one grid line from the font, so the limits follow the font in use: a
        // spacing of 16 makes 18 pixels a line, and six lines need 108.
        const int line = form.mshflexList->fontMetrics().lineSpacing() + 2;
        EXPECT_GE(form.mshflexList->height(), 6 * line) << "lines in sight: " << form.mshflexList->height() / line;
        // The room for the posted list must not be taken from the entry grid, which keeps a height
        // of at least four lines.
        EXPECT_GE(form.mshflexEntry->height(), 4 * line);
        EXPECT_TRUE(form.mshflexList->RowSelection());
        reopen();
    }
}
