// The cash and clinical assessment windows as they open: the entry box's
// placing and locks, lines appended and deleted, the clinical pharmacy mix,
// duplicates, and the list of assessments with the revocation of an unpaid
// one.

#include "ChargesFixture.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmClinicalAssessmentRemarks.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmMarkUp.h"
#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "startup/clsParameters.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "support/CutText.h"
#include "support/SaveFaults.h"
#include "charges/frmPSIReading.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The tables below expect these words wherever the box has no hint of its own: on the price, the
// amount and the description as well as on the department, and also where the box stays closed.
const QString kDeptHint = QStringLiteral("Type the Department Code.(See Department Codes for the list)");
const QString kItemHint =
    QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.");
const QString kQuantityHint = QStringLiteral("Type quantity to charge.");

// Steps shared by the tests of both assessment forms. What drives a form takes the base
// AssessmentForm, so one body serves the cash and the clinical form; opening and closing need the
// concrete type and are templates.
class AssessmentFormTest : public ChargesTest
{
protected:
    /// The surgical-ward patient in a loaded assessment form, as the
    /// workspace opens it.
    template <class Form>
    Form &open()
    {
        // The order counts: the double-click test selects index 1 of the department list and
        // expects PH. Departments outside these five codes, such as OR or HS, have to be added by
        // the test that needs them, as openWith does.
        return openAssessment<Form>({"NS", "PH", "LB", "OX", "MD"});
    }
    template <class Form>
    void close()
    {
        // The form reference that open() gave must not be used after this. A test body does not
        // return to an event loop between its cases, so objects left to deleteLater are deleted by
        // sending their events here, before the next case opens its form.
        testsupport::unloadBetweenCases<Form>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void moveTo(AssessmentForm &form, int row, int col)
    {
        // The row goes first, so the column is entered on the wanted line. Where a test needs a
        // fresh arrival on a cell it goes to column 1 first and then to the cell.
        form.mshflexEntry->setRow(row);
        form.mshflexEntry->setCol(col);
    }
    /// A line as the item and quantity steps leave it: department, item,
    /// description, quantity, unit price, amount.
    static void fillLine(AssessmentForm &form, int row, const QStringList &cells)
    {
        using L = AssessmentForm::Line;
        // Pointers to the line's fields in the order of grid columns 1 to 6, so cells[0] shows in
        // column 1 and cells[5], the amount, in column 6. The tests read the same line back
        // through TextMatrix by these numbers, so the order must follow the grid.
        static const charges::ChargeField fields[] = {&L::department, &L::item,      &L::description,
                                                      &L::quantity,   &L::unitPrice, &L::amount};
        // Stops at the shorter of the two lists. Two cells set department and item and leave the
        // other fields as they were, which the duplicate test relies on; cells after the sixth are
        // not written.
        for (int col = 0; col < cells.size() && col < int(std::size(fields)); ++col)
            form.lines().set(row, fields[col], cells[col]);
    }
    static QStringList column(const ui::FlexGrid &grid, int col)
    {
        // Row 0 holds the headings and is left out, so index 0 of the result is grid row 1. A
        // blank last line is included as an empty text.
        QStringList cells;
        for (int row = 1; row < grid.Rows(); ++row)
            cells << grid.TextMatrix(row, col);
        return cells;
    }
    /// Enter in the entry box with `text` typed.
    static void enter(AssessmentForm &form, const QString &text)
    {
        // setText puts the text in whole, past the refusal of single keys that QTest::keyClicks
        // goes through. That is how "ab" or "-5" reaches the checks made on Enter; tests of what
        // the box refuses while typing use keyClicks instead.
        form.txtEntry->setText(text);
        int key = Qt::Key_Return;
        form.txtEntry_KeyDown(key, 0);
    }
    /// A line as the item step leaves it, the cursor on its quantity.
    static void lineAtQuantity(AssessmentForm &form, int row, const QStringList &cells)
    {
        // The line must be filled before the cursor arrives: the quantity's box opens only on a
        // line with a description. Passing through column 1 makes the arrival on column 4 a real
        // move even if the cursor stood there already.
        fillLine(form, row, cells);
        moveTo(form, row, 1);
        moveTo(form, row, 4);
    }
    void assessment(const QString &refNum, const QString &item, double amount, const QString &transDate,
                    const QVariant &orNumber = {}, const QVariant &status = {})
    {
        // With the defaults the row has neither a receipt number nor a status, which the list
        // shows as UNPAID. The description is made from the item, so N001 at 450 reads "N001 CARE
        // 450.00" in the list. Two calls with one RefNum give a single assessment two lines.
        db.insert(QStringLiteral("BILLING..tbCashAssessment"),
                  QVariantMap{{QStringLiteral("RefNum"), refNum},
                              {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), QStringLiteral("NS")},
                              {QStringLiteral("ItemID"), item},
                              {QStringLiteral("Description"), item + QStringLiteral(" CARE")},
                              {QStringLiteral("Amount"), amount},
                              {QStringLiteral("TransDate"), transDate},
                              {QStringLiteral("ORNumber"), orNumber},
                              {QStringLiteral("RecordStatus"), status},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}});
    }
};

TEST_F(AssessmentFormTest, EachFormOpensWithOneNumberedLineTheBoxOnItsDepartmentAndItsOwnWords)
{
    {
        frmCashAssessment &form = open<frmCashAssessment>();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Cash Assessment Entry"));
        const ui::FlexGrid &grid = *form.mshflexEntry;
        EXPECT_EQ(grid.Cols(), 16);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(1, 0).trimmed(), QStringLiteral("1"));
        EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral(" Item   Description    "));
        // The widths tell which columns the nurse sees: 3 and 4 are wide enough to read, 7 is
        // reduced to a width of 1, and 11 and 14 are hidden with 0.
        EXPECT_EQ((QList<int>{grid.ColWidth(3), grid.ColWidth(4), grid.ColWidth(7), grid.ColWidth(11), grid.ColWidth(14)}),
                  (QList<int>{4000, 1000, 1, 0, 0}));
        EXPECT_EQ(grid.ColWidth(1), 2 * grid.ColWidth(0) - 300);
        EXPECT_TRUE(form.txtEntry->isVisible());
        EXPECT_EQ(form.txtEntry->maxLength(), charges::kDepartmentCodeLength);
        EXPECT_EQ(form.lblMessage->text(), kDeptHint);
        EXPECT_FALSE(form.cmdCDF->isVisible());
        // Reprint (0) and Revoke (1) act on an assessment chosen in the list. Nothing is listed
        // yet, so both start disabled.
        EXPECT_FALSE(form.cmdOption[0]->isEnabled());
        EXPECT_FALSE(form.cmdOption[1]->isEnabled());
        EXPECT_EQ(form.txtMessage->text(), QStringLiteral("No Assessments Entered"));
        EXPECT_TRUE(form.txtMessage->isVisible());
        // The empty list still has its headings; the note reads as one text.
        EXPECT_EQ(form.mshflexList->TextMatrix(0, 11), QStringLiteral("Status"));
        EXPECT_EQ(form.lblNote->text(), QStringLiteral("Note : To cancel assessment, click on the list of cash assessment "
                                                       "entered. Use the Arrow Keys to choose and then press the Enter "
                                                       "key or double-click item."));

        // Keys: capitals on the code columns, only a quantity on the
        // quantity (a dressing is charged whole: "." refused, the box
        // marked, nothing joined after it); an apostrophe nowhere.
        QTest::keyClicks(form.txtEntry, QStringLiteral("n's"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("NS"));
        // Column 4 opens its box only for a line that has a description, so the line is filled
        // before the cursor goes there. Without it the keys below would have no open quantity box
        // to go to.
        fillLine(form, 1, {QStringLiteral("NS"), QStringLiteral("N001"), QStringLiteral("DRESSING")});
        moveTo(form, 1, 4);
        form.txtEntry->clear();
        QTest::keyClicks(form.txtEntry, QStringLiteral("1./2'"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));

        // A double-click on a department fills the box on column 1 only.
        form.lvwDepartments->setSelectedIndex(1);
        emit form.lvwDepartments->DblClick();
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        moveTo(form, 1, 1);
        emit form.lvwDepartments->DblClick();
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("PH"));

        // Answers are queued before the click that raises the question, since the box is modal and
        // the click returns only once it is answered. No must leave the form loaded, with its
        // typed line still there for the next question.
        script.answer(ui::vbNo);
        form.cmdClose->click();
        EXPECT_TRUE(ui::isLoaded<frmCashAssessment>());
        script.answer(ui::vbYes);
        // Command1[1] is Ignore All. After Yes the grid is back to its heading and one line, and
        // that line's department is empty.
        form.Command1[1]->click();
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QString());
        EXPECT_EQ(script.shown()[0].text,
                  QStringLiteral("Entered charge(s) will not be saved. \r\nAre you sure you want to leave Cash Assessment?"));
        EXPECT_EQ(script.shown()[1].text, QStringLiteral("Entered items will be removed. Do you want to continue?"));
        EXPECT_EQ(script.shown()[1].title, QStringLiteral("Confirmation"));
        close<frmCashAssessment>();
    }
    {
        // The second form's questions are read by position, so the boxes kept from the cash form
        // are dropped first; shown()[0] is then the clinical form's own first question.
        script.clearShown();
        frmAssessmentClinical &form = open<frmAssessmentClinical>();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Assessment Entry For Clinical Department"));
        EXPECT_EQ(form.mshflexEntry->Cols(), 19);
        EXPECT_EQ(form.mshflexEntry->ColWidth(17), 0);
        EXPECT_EQ(form.txtMessage->text(), QStringLiteral("No Assessment Entered"));
        // Ignore All asks only over typed lines.
        fillLine(form, 1, {QStringLiteral("NS"), QStringLiteral("N001"), QStringLiteral("DRESSING")});
        // No to Ignore All keeps the line, so the Close that follows still has something to lose
        // and asks about the charges. Had the line been removed, the second question would carry
        // other words.
        script.answer(ui::vbNo);
        form.Command1[1]->click();
        script.answer(ui::vbYes);
        // Yes unloads the form here, so the block ends without close() and does not touch the form
        // reference again.
        form.cmdClose->click();
        EXPECT_FALSE(ui::isLoaded<frmAssessmentClinical>());
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Entered items will be removed. Continue?"));
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        // The line kept by No is still there at Close: the question says it goes.
        EXPECT_EQ(script.shown()[1].text,
                  QStringLiteral("Entered charge(s) will not be saved. \r\nAre you sure you want to leave Clinical Assessment?"));
    }
}

// Lines typed and not saved go only when the nurse agrees, however she
// leaves either assessment: one question, naming the form; an untouched
// form is confirmed at Close and Escape, and left at its X without a word.
// A ward's own stock is charged under a five-character department (EM3MW):
// both assessments' department boxes take it whole, as Post Charges' does.
TEST_F(AssessmentFormTest, AWardsOwnFiveCharacterDepartmentIsTypedWhole)
{
    // Six characters are typed into a box that holds five: the letters become capitals and the
    // sixth, x, finds no room, which leaves EM3MW. A shorter limit would cut the department code
    // itself.
    const auto typed = [](auto &form) {
        QTest::keyClicks(form.txtEntry, QStringLiteral("em3mwx"));
        return form.txtEntry->text();
    };
    // The text is returned by value, so it can be compared although the form behind it is unloaded
    // on the next line.
    EXPECT_EQ(typed(open<frmCashAssessment>()), QStringLiteral("EM3MW"));
    testsupport::unloadBetweenCases<frmCashAssessment>();
    EXPECT_EQ(typed(open<frmAssessmentClinical>()), QStringLiteral("EM3MW"));
}

TEST_F(AssessmentFormTest, EveryWayOutAsksOnceBeforeTypedLinesGo)
{
    // The form type is a template parameter that appears in no argument, so it cannot be deduced;
    // that is why the calls below spell out template operator().
    const auto walk = [&]<class Form>(const QString &question) {
        // What the shared walk needs to know of a form: how to open it, how to type work into it,
        // how to see that the work is still there, and both wordings. The question is asked over
        // typed lines, the confirmation over an untouched form.
        testsupport::LeaveCase<Form> entry{
            .open =
                [&](const std::function<void(Form &)> &step) {
                    // The step runs between open and close, so each way out starts on a newly
                    // opened form and what one of them leaves behind does not reach the next.
                    step(open<Form>());
                    close<Form>();
                },
            .type =
                [&](Form &form) {
                    // Item N001 is the mark that typingKept looks for in column 2. The cursor is
                    // put on the quantity so that the entry box is open and can take the focus for
                    // the Escape key.
                    fillLine(form, 1, {QStringLiteral("NS"), QStringLiteral("N001"), QStringLiteral("DRESSING")});
                    moveTo(form, 1, 4);
                    form.txtEntry->setFocus();
                },
            .typingKept = [](Form &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("N001"); },
            // Typed lines are said to be lost, as Post Charges says it.
            .question = QStringLiteral("Entered charge(s) will not be saved. \r\n") + question,
            .confirmation = question,
        };
        // The three ways out are the Close button, Escape pressed in the entry box, and the
        // window's X. A new way to leave the form has to be added to this list to be covered.
        testsupport::expectEveryWayOutAsksOnlyForTypedWork<Form>(
            script, entry,
            {testsupport::closeButton<Form>([](Form &form) { return form.cmdClose; }),
             testsupport::escapeIn<Form>([](Form &form) { return static_cast<QWidget *>(form.txtEntry); }),
             testsupport::windowX<Form>()});
    };
    {
        SCOPED_TRACE("cash");
        walk.template operator()<frmCashAssessment>(QStringLiteral("Are you sure you want to leave Cash Assessment?"));
    }
    {
        SCOPED_TRACE("clinical");
        walk.template operator()<frmAssessmentClinical>(
            QStringLiteral("Are you sure you want to leave Clinical Assessment?"));
    }
}

// Ignore All empties the typed lines only when the nurse agrees: Enter and
// No keep them, and with nothing typed nothing is asked.
TEST_F(AssessmentFormTest, IgnoreAllAsksEveryTimeOverTypedLinesAndEnterKeepsThem)
{
    // The same description of a form as for leaving it, used here for steps that stay inside the
    // form yet drop typed work. Each step in the list below brings its own question.
    testsupport::LeaveCase<frmCashAssessment> entry{
        .open =
            [&](const std::function<void(frmCashAssessment &)> &step) {
                step(open<frmCashAssessment>());
                close<frmCashAssessment>();
            },
        .type = [&](frmCashAssessment &form) {
            fillLine(form, 1, {QStringLiteral("NS"), QStringLiteral("N001"), QStringLiteral("DRESSING")});
        },
        .typingKept = [](frmCashAssessment &form) { return form.mshflexEntry->TextMatrix(1, 2) == QLatin1String("N001"); },
        .question = QStringLiteral("Are you sure you want to leave Cash Assessment?"),
    };
    // Two steps are tried over the typed dressing line: Ignore All, which would empty the grid,
    // and a change of the line's department, which would drop the item keyed under the old one.
    testsupport::expectEveryStepAsksOverTypedWork<frmCashAssessment>(
        script, entry,
        {{"Ignore All", [](frmCashAssessment &form) { form.Command1[1]->click(); },
          QStringLiteral("Entered items will be removed. Do you want to continue?")},
         {"the department changed",
          [](frmCashAssessment &form) {
              // The line was filled under NS; entering PH would leave it with an item of another
              // department, so the form asks and names the item by its description. EnterCell is
              // run directly so that the box has taken the department cell before PH is entered.
              moveTo(form, 1, 1);
              form.mshflexEntry_EnterCell();
              enter(form, QStringLiteral("PH"));
          },
          QStringLiteral("This will remove DRESSING.\r\n\r\nAre you sure you want to continue?")}});
}

TEST_F(AssessmentFormTest, TheBoxOpensOnlyWhereTheLineAndTheSettingsLetIt)
{
    // One cell of one line under one pair of settings: col is the cell the cursor goes to, box
    // whether the entry box must be open there, hint the words that must stand below it.
    struct Case
    {
        const char *name;
        QStringList line; // department, item, description
        QString fixedRate;
        bool editAmount;
        bool showAmount;
        int col;
        bool box;
        QString hint;
    };
    const QString noHint;
    // The price (column 5) is closed for a fixed-rate line, but opens for a doctor's fee (MD), for
    // a line without a fixed rate, or where amounts may be edited. Hidden amounts outweigh these:
    // the MD line marked N stays closed although editing is on. Description (3) and amount (6)
    // stay closed even with editing on.
    const QList<Case> cases{
        {"item code without department", {"", "", ""}, "", false, true, 2, false, kDeptHint},
        {"item code of a department", {"NS", "", ""}, "", false, true, 2, true, kItemHint},
        {"quantity without description", {"NS", "N001", ""}, "", false, true, 4, false, kDeptHint},
        {"quantity of an item", {"NS", "N001", "DRESSING"}, "", false, true, 4, true, kQuantityHint},
        {"fixed-rate price", {"NS", "N001", "DRESSING"}, "Y", false, true, 5, false, kDeptHint},
        {"doctor's fee price", {"MD", "D0101", "DR. AMES"}, "Y", false, true, 5, true, kDeptHint},
        {"price without fixed rate", {"NS", "N001", "DRESSING"}, "N", false, true, 5, true, kDeptHint},
        {"price where amounts may be edited", {"NS", "N001", "DRESSING"}, "Y", true, true, 5, true, kDeptHint},
        {"price hidden from nurses", {"MD", "D0101", "DR. AMES"}, "N", true, false, 5, false, kDeptHint},
        {"amount", {"NS", "N001", "DRESSING"}, "N", true, true, 6, false, kDeptHint},
        {"description", {"NS", "N001", "DRESSING"}, "N", true, true, 3, false, kDeptHint},
    };
    // The pointer only carries the form's type into the lambda. Both calls pass a null one, and it
    // is not dereferenced.
    const auto run = [&](auto *formType) {
        using Form = std::remove_pointer_t<decltype(formType)>;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Both settings are stored before the form is opened, because the form takes them as
            // it loads. The width of column 5 just below shows that it did: 1000 with amounts
            // shown, 0 with them hidden.
            hospitalInfo(QStringLiteral("IsAllowEditAmount"), c.editAmount ? 1 : 0);
            hospitalInfo(QStringLiteral("IsShowAmount"), c.showAmount ? 1 : 0);
            Form &form = open<Form>();
            EXPECT_EQ(form.mshflexEntry->ColWidth(5), c.showAmount ? 1000 : 0);
            fillLine(form, 1, c.line);
            // The fixed-rate mark is not among the six fields fillLine writes, so it is set on its
            // own. It has to be in place before the move to the tested column, which is when the
            // box is opened or kept closed.
            form.lines().set(1, &AssessmentForm::Line::fixedRate, c.fixedRate);
            // Whether the box opens is decided on arriving at a cell. The cursor goes to column 1
            // and on to the tested column after the line is complete, so the decision is made from
            // the finished line.
            moveTo(form, 1, 1);
            moveTo(form, 1, c.col);
            EXPECT_EQ(form.txtEntry->isVisible(), c.box);
            EXPECT_EQ(form.lblMessage->text(), c.hint);
            close<Form>();
        }
    };
    {
        SCOPED_TRACE("cash");
        run(static_cast<frmCashAssessment *>(nullptr));
    }
    {
        SCOPED_TRACE("clinical");
        run(static_cast<frmAssessmentClinical *>(nullptr));
    }
}

TEST_F(AssessmentFormTest, CompleteLinesGetASuccessorUpToTheMostItemsAndDeletedLinesAreRenumbered)
{
    const QStringList complete = {"NS", "N001", "DRESSING", "1", "100", "100"};
    struct Case
    {
        int maxItems;
        int rowsAfterThreeLines;
    };
    // Rows counts the heading. With at most 3 items the three complete lines get no successor: 1 +
    // 3 = 4. With 0 there is no limit, so a blank line follows them: 1 + 3 + 1 = 5.
    for (const Case &c : {Case{3, 4}, Case{0, 5}}) {
        SCOPED_TRACE(testing::Message() << "most items " << c.maxItems);
        // Stored before the form opens, so the form loads with the limit of this case.
        nursingSetting(QStringLiteral("AssessmentMaxItems"), c.maxItems);
        frmCashAssessment &form = open<frmCashAssessment>();
        ui::FlexGrid &grid = *form.mshflexEntry;
        // A price of 0 does not complete a cash line.
        fillLine(form, 1, {"NS", "N001", "DRESSING", "1", "0", "0"});
        moveTo(form, 1, 2);
        EXPECT_EQ(grid.Rows(), 2);
        // Moving the cursor on a complete line appends its successor, which the next pass then
        // fills; the rows are not created by the test. The two moves make sure that the cursor
        // changes cell whatever column it stood on.
        for (int row = 1; row <= 3; ++row) {
            QStringList line = complete;
            // Gives the lines the items N001, N002 and N003, so the deletion below can be seen by
            // code although the three share one description.
            line[1] = QStringLiteral("N00%1").arg(row);
            fillLine(form, row, line);
            moveTo(form, row, 2);
            moveTo(form, row, 1);
        }
        EXPECT_EQ(grid.Rows(), c.rowsAfterThreeLines);

        // F3 on the middle line asks and removes it; the rest are renumbered.
        moveTo(form, 2, 1);
        script.answer(ui::vbYes);
        QTest::keyClick(form.txtEntry, Qt::Key_F3);
        // The middle line N002 is gone and N003 has moved up to number 2. The comparison stops
        // after two rows, so it holds under either limit, with or without a blank line behind
        // them.
        EXPECT_EQ(column(grid, 2).mid(0, 2), (QStringList{"N001", "N003"}));
        EXPECT_EQ(column(grid, 0).mid(0, 2), (QStringList{"1", "2"}));
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Are you sure to delete DRESSING?"));
        close<frmCashAssessment>();
        script.clearShown();
    }

    // The only line is emptied, not removed; a blank line is not deleted.
    frmAssessmentClinical &form = open<frmAssessmentClinical>();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // The clinical form is used for the single line. Its remark lies outside the fields fillLine
    // writes and is set separately, so the line to be emptied holds more than its six visible
    // cells.
    fillLine(form, 1, complete);
    form.lines().set(1, &AssessmentForm::Line::remarks, QStringLiteral("FASTING"));
    // Two answers are queued for the two clicks on Delete (Command1[4]): No leaves N001 in place,
    // Yes empties the line. The grid keeps its two rows and the line its number 1, so there is
    // always a line to type on.
    script.answer(ui::vbNo).answer(ui::vbYes);
    form.Command1[4]->click();
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("N001"));
    form.Command1[4]->click();
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_FALSE(form.RowHasEntries(1));
    // The line is blank now. The click raises a message instead of the question, and the queued OK
    // closes it.
    script.answer(ui::vbOK);
    form.Command1[4]->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Row cannot be deleted because there are no entries yet."));
}

TEST_F(AssessmentFormTest, PharmacyLinesAreNotMixedAndAnItemIsADuplicateOnlyAboveTheLastLine)
{
    frmAssessmentClinical &form = open<frmAssessmentClinical>();
    ui::FlexGrid &grid = *form.mshflexEntry;
    // The departments of the lines from top to bottom, and what the check must return and leave in
    // PharmacyOnlyAssessment.
    struct Mix
    {
        const char *name;
        QStringList departments;
        bool mixed;
        bool pharmacyOnly;
    };
    // Blank departments do not count, whether empty or a single space. PharmacyOnlyAssessment goes
    // with the first line here: PH, blank, LB leaves it true although the lines are mixed, while
    // LB, PH leaves it false. The flag alone therefore does not say that the lines are unmixed;
    // the return value does.
    for (const Mix &c : {Mix{"pharmacy and laboratory", {"PH", "", "LB"}, true, true},
                         Mix{"laboratory then pharmacy", {"LB", "PH"}, true, false},
                         Mix{"pharmacy only", {"PH", " ", "PH"}, false, true},
                         Mix{"no pharmacy", {"LB", "NS"}, false, false}}) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        if (c.mixed)
            script.answer(ui::vbOK);
        // One row more than there are departments, for the heading. The same grid is resized for
        // each case, so the lines are set again from 1.
        grid.setRows(int(c.departments.size()) + 1);
        for (int row = 1; row <= c.departments.size(); ++row)
            form.lines().set(row, &AssessmentForm::Line::department, c.departments[row - 1]);
        EXPECT_EQ(form.CheckPharmacyMix(), c.mixed);
        EXPECT_EQ(form.PharmacyOnlyAssessment, c.pharmacyOnly);
        EXPECT_EQ(script.messages(), c.mixed ? QStringList{QStringLiteral("Please don't mix Pharmacy items with other revenues.")}
                                             : QStringList{});
    }

    // Lines: NS N001, NS N002, LB N001, and the blank last line.
    grid.setRows(5);
    const QStringList departments{"NS", "NS", "LB", ""}, items{"N001", "N002", "N001", ""};
    for (int row = 1; row <= 4; ++row)
        fillLine(form, row, {departments[row - 1], items[row - 1]});
    struct Duplicate
    {
        int current;
        QString department;
        QString item;
        bool duplicate;
    };
    for (const Duplicate &c : {Duplicate{4, "NS", " N001", true}, Duplicate{4, "LB", "N002", false},
                               Duplicate{1, "NS", "N001", false}, Duplicate{2, "NS", "N001", true},
                               Duplicate{4, "NS", "N003", false}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.current << " " << c.department.toStdString() << " "
                                        << c.item.toStdString());
        grid.setRow(c.current);
        // The check is given only the item and takes the department from the current line. The
        // department is therefore written to that line for the case and put back after it, so that
        // the next case finds the four lines as listed.
        fillLine(form, c.current, {c.department});
        EXPECT_EQ(form.IsDuplicateItem(c.item), c.duplicate);
        fillLine(form, c.current, {departments[c.current - 1]});
    }
    // The last line is never compared: the same item on it is no duplicate.
    fillLine(form, 4, {QStringLiteral("NS"), QStringLiteral("N009")});
    grid.setRow(3);
    fillLine(form, 3, {QStringLiteral("NS")});
    EXPECT_FALSE(form.IsDuplicateItem(QStringLiteral("N009")));
    // The listing is matched as written: a blank is no department and small letters do not match.
    // The entry box turns what is typed into capitals, so a typed "ns" arrives here as NS.
    EXPECT_FALSE(form.IsListedDepartment(QStringLiteral(" ")));
    EXPECT_FALSE(form.IsListedDepartment(QStringLiteral("ns")));
    EXPECT_TRUE(form.IsListedDepartment(QStringLiteral("NS")));
}

TEST_F(AssessmentFormTest, TheListShowsTheAdmissionsAssessmentsWithTheirStatusOnEveryActivation)
{
    // One assessment for each state the list can show: open, paid with a receipt number, and
    // revoked through RecordStatus R.
    assessment(QStringLiteral("NS000101"), QStringLiteral("N001"), 450, QStringLiteral("2026-12-11 08:00:00"));
    assessment(QStringLiteral("NS000102"), QStringLiteral("N002"), 150, QStringLiteral("2026-12-11 14:30:00"),
               QStringLiteral("771204"));
    assessment(QStringLiteral("NS000103"), QStringLiteral("N003"), 80, QStringLiteral("2026-12-12 09:00:00"), {},
               QStringLiteral("R"));
    frmCashAssessment &form = open<frmCashAssessment>();
    const ui::FlexGrid &list = *form.mshflexList;
    ASSERT_EQ(list.Cols(), 12);
    EXPECT_FALSE(form.txtMessage->isVisible());
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(column(list, 1), (QStringList{"NS000101", "NS000102", "NS000103"}));
    EXPECT_EQ(column(list, 5), (QStringList{"N001 CARE  450.00", "N002 CARE  150.00", "N003 CARE  80.00"}));
    EXPECT_EQ(column(list, 9).first(), QStringLiteral("12/11/2026 08:00:00 AM"));
    // A receipt number stored as bare digits gets "OR " before it. One that already starts with OR
    // is shown as stored, as OR-5521 below shows.
    EXPECT_EQ(column(list, 11), (QStringList{"UNPAID", "OR 771204", "REVOKED"}));
    EXPECT_EQ(list.Row(), 1);
    // The status stands beside the particulars, in view.
    const QHeaderView &header = *list.view()->horizontalHeader();
    // The status keeps its logical index 11, by which TextMatrix finds it, while the header shows
    // it directly after column 5. Code that reads cells uses the logical number, and the nurse
    // sees the visual order.
    EXPECT_EQ(header.visualIndex(11), header.visualIndex(5) + 1);
    // Compares the right edge of the status column with the width of the viewport: the whole
    // column must be readable without scrolling sideways.
    EXPECT_LT(header.sectionViewportPosition(11) + header.sectionSize(11), list.view()->viewport()->width());

    // Paid at the cashier meanwhile: Refresh shows it.
    db.exec(QStringLiteral("UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-5521' WHERE RefNum = 'NS000101'"));
    form.Command1[3]->click();
    EXPECT_EQ(list.TextMatrix(1, 11), QStringLiteral("OR-5521"));
    // A click enables Revoke, and Reprint where the hospital prints slips.
    emit form.mshflexList->Click();
    EXPECT_TRUE(form.cmdOption[1]->isEnabled());
    EXPECT_TRUE(form.cmdOption[0]->isEnabled());
    close<frmCashAssessment>();

    frmAssessmentClinical &clinical = open<frmAssessmentClinical>();
    // The clinical list has one column more than the cash list, but the status is at index 11 in
    // both.
    ASSERT_EQ(clinical.mshflexList->Cols(), 13);
    EXPECT_EQ(clinical.mshflexList->TextMatrix(3, 11), QStringLiteral("REVOKED"));
}

// The list read again (Refresh, as after a save) while she has NS000102
// (row 2) chosen by a click: it stays chosen and highlighted wherever it now
// stands, Reprint and Revoke on; gone, nothing is chosen or highlighted,
// both are off, and a Reprint that lands reprints no other slip.
TEST_F(AssessmentFormTest, TheListReadAgainKeepsHerAssessmentOrChoosesNone)
{
    // The change is an SQL statement, or empty for none; row is where NS000102 must be chosen
    // after Refresh, with -1 for no choice.
    struct Case
    {
        const char *name;
        const char *change;
        int row;
    };
    // NS000102 starts on row 2. An older assessment pushes it to row 3, the removal of NS000101
    // lifts it to row 1, and its own removal leaves -1. A form that kept the row number instead of
    // the assessment would fail the second and third case.
    const Case cases[] = {
        {"same rows", "", 2},
        {"an assessment added above hers", "", 3},
        {"the assessment above hers gone", "DELETE FROM BILLING..tbCashAssessment WHERE RefNum = 'NS000101'", 1},
        {"hers gone", "DELETE FROM BILLING..tbCashAssessment WHERE RefNum = 'NS000102'", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases share one database within the test, so the assessments of the case before are
        // removed first. Otherwise the rows expected below would shift.
        db.exec(QStringLiteral("DELETE FROM BILLING..tbCashAssessment"));
        assessment(QStringLiteral("NS000101"), QStringLiteral("N001"), 450, QStringLiteral("2026-12-11 08:00:00"));
        assessment(QStringLiteral("NS000102"), QStringLiteral("N002"), 150, QStringLiteral("2026-12-11 14:30:00"));
        assessment(QStringLiteral("NS000103"), QStringLiteral("N003"), 80, QStringLiteral("2026-12-12 09:00:00"));
        frmCashAssessment &form = open<frmCashAssessment>();
        ui::FlexGrid &list = *form.mshflexList;
        ASSERT_EQ(list.TextMatrix(2, 1), QStringLiteral("NS000102"));
        // A real click on the cell, so that row, highlight and buttons are set as they are for the
        // nurse. The assertions after it make sure that the case starts with NS000102 chosen.
        QTest::mouseClick(list.inputWidget(2), Qt::LeftButton, Qt::NoModifier, list.cellPoint(2, 1));
        ASSERT_EQ(list.chosenRow(), 2);
        ASSERT_TRUE(form.cmdOption[1]->isEnabled());
        // This case adds a row through the helper instead of running SQL, and it is recognised by
        // its name: the text here must match the one in the table. The new assessment is dated a
        // day earlier than the others, so it is listed above them.
        if (QLatin1String(c.name) == QLatin1String("an assessment added above hers"))
            assessment(QStringLiteral("NS000100"), QStringLiteral("N004"), 60, QStringLiteral("2026-12-10 08:00:00"));
        else if (*c.change)
            db.exec(QString::fromLatin1(c.change));
        form.Command1[3]->click();
        EXPECT_EQ(list.chosenRow(), c.row);
        QList<int> highlighted;
        // The selection model gives one index per selected cell, so a highlighted row comes back
        // once for every column. Each row is kept once, to be compared with the single expected
        // row.
        for (const QModelIndex &index : list.view()->selectionModel()->selectedIndexes())
            if (!highlighted.contains(index.row() + 1))
                highlighted << index.row() + 1; // the view holds no header row
        EXPECT_EQ(highlighted, c.row < 0 ? QList<int>{} : QList<int>{c.row});
        if (c.row > 0)
            EXPECT_EQ(list.TextMatrix(c.row, 1), QStringLiteral("NS000102"));
        EXPECT_EQ(form.cmdOption[1]->isEnabled(), c.row > 0);
        if (c.row < 0) {
            EXPECT_FALSE(form.cmdOption[0]->isEnabled());
            // click() does nothing on a disabled button, so the handlers are called directly. They
            // must check for themselves that an assessment is chosen; an empty script shows that
            // neither asked or told anything.
            form.cmdOption_Click(0); // as a click that landed with the reading
            form.cmdOption_Click(1);
            EXPECT_TRUE(script.shown().isEmpty()) << "nothing reprinted or revoked";
        }
        close<frmCashAssessment>();
        script.clearShown();
    }
}

TEST_F(AssessmentFormTest, RevokingAsksValidatesAndNeedsTheRightOfTheNurseWhoSigns)
{
    // The chosen row: 1 revoked, 2 paid ("or" in any case), 3 given out,
    // 4 and 5 open (the second line of 4 belongs to it).
    assessment(QStringLiteral("NS000201"), QStringLiteral("N001"), 100, QStringLiteral("2026-12-11 07:00:00"), {},
               QStringLiteral("R"));
    assessment(QStringLiteral("NS000202"), QStringLiteral("N002"), 100, QStringLiteral("2026-12-11 08:00:00"),
               QStringLiteral("or-771"));
    assessment(QStringLiteral("NS000203"), QStringLiteral("N003"), 100, QStringLiteral("2026-12-11 09:00:00"));
    assessment(QStringLiteral("NS000204"), QStringLiteral("N004"), 100, QStringLiteral("2026-12-11 10:00:00"));
    assessment(QStringLiteral("NS000204"), QStringLiteral("N005"), 50, QStringLiteral("2026-12-11 10:00:00"));
    assessment(QStringLiteral("NS000205"), QStringLiteral("N006"), 100, QStringLiteral("2026-12-11 11:00:00"));
    // An assessment that was not revoked has no RecordStatus, which reads as an empty text; the
    // checks below compare with QString() for that reason.
    const auto statusOf = [this](const QString &refNum) {
        return db.rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = '%1'").arg(refNum))
            .text(QStringLiteral("RecordStatus"));
    };

    struct Case
    {
        const char *name;
        int row;
        QString status; // written over the list's status cell, as the list last showed it
        // Queues the answers and dialogs the case needs. It runs just before the click on Revoke,
        // after the list has been prepared.
        std::function<void()> answers;
        QStringList shown;
        bool revoked;
    };
    const QString question = QStringLiteral("Are you sure you want to revoke N004 CARE  100.00?");
    // Asked in place of the first question once a validation was left without signing. Yes opens
    // the validation again, and No ends the revoking.
    const QString again = QStringLiteral("Selected assessment(s) will not be revoked. \r\n"
                                         "Are you sure you want to revoke this assessment?");
    const std::function<void()> told = [this] { script.answer(ui::vbOK); };
    // A revoked or paid assessment is refused at once, before any question. In the abandoned case
    // Yes opens the validation, leaving it brings the second question, Yes opens the validation
    // again, and the No after that ends it: three questions and two dialogs. The right is checked
    // for the nurse who signs, so its refusal comes after the dialog.
    const QList<Case> cases{
        {"revoked", 1, " revoked ", told, {"Can't revoke this assessment. It is already been REVOKED."}, false},
        {"paid", 2, {}, told, {"Can't revoke this assessment. It is already been PROCESSED by the CASHIER."}, false},
        {"given out", 3, "given", told, {"Can't revoke this assessment. It is already been PROCESSED by the CASHIER."},
         false},
        {"No", 4, {}, [this] { script.answer(ui::vbNo); }, {question}, false},
        {"validation abandoned, then No",
         4,
         {},
         [this] {
             // Answers are taken in the order queued, and validateAs with an empty user is the
             // dialog abandoned. The sequence has to alternate as the boxes and dialogs do.
             script.answer(ui::vbYes);
             validateAs({});
             script.answer(ui::vbYes);
             validateAs({});
             script.answer(ui::vbNo);
         },
         {question, "form frmTransaction_UserValidation", again, "form frmTransaction_UserValidation", again},
         false},
        {"signed without the right",
         4,
         {},
         [this] {
             script.answer(ui::vbYes);
             validateAs(QStringLiteral("10457"), QStringLiteral("WRONG PATIENT"));
             script.answer(ui::vbOK);
         },
         {question, "form frmTransaction_UserValidation", "Sorry, you don't have access right to revoke assessments."},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmCashAssessment &form = open<frmCashAssessment>();
        script.clearShown();
        form.mshflexList->setRow(c.row);
        // A null status leaves the cell as the list filled it. " revoked " shows that case and
        // surrounding blanks do not matter, and "given" exists only in this cell: the assessment
        // on row 3 is open in the table, so the refusal comes from what the list shows.
        if (!c.status.isNull())
            form.mshflexList->setTextMatrix(c.row, 11, c.status);
        emit form.mshflexList->Click();
        if (c.answers)
            c.answers();
        form.cmdOption[1]->click();
        // Boxes are kept by their text and dialogs by their form name in a single list, so the
        // comparison also covers the order in which they appeared.
        QStringList shown;
        for (const ui::ShownDialog &dialog : script.shown())
            shown << (dialog.formName.isEmpty() ? dialog.text : QStringLiteral("form ") + dialog.formName);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(statusOf(QStringLiteral("NS000204")), QString());
        close<frmCashAssessment>();
    }

    // Signed by the charge nurse: the assessment chosen before the dialog is
    // revoked; the list reloaded under the dialog keeps it chosen.
    frmCashAssessment &form = open<frmCashAssessment>();
    form.mshflexList->setRow(4);
    emit form.mshflexList->Click();
    script.clearShown();
    script.answer(ui::vbYes);
    // The list is loaded again while the validation is open, which is when a form that remembers
    // only a grid position could lose or change the choice. The handler then signs with remarks,
    // which are expected as the reason of the revocation.
    script.onModal(QStringLiteral("frmTransaction_UserValidation"), [&form](QDialog &dialog) {
        form.LoadAssessmentList();
        ASSERT_EQ(form.mshflexList->chosenRow(), 4);
        auto &validation = static_cast<frmTransaction_UserValidation &>(dialog);
        validation.txtUserID->setText(QStringLiteral("10019"));
        validation.txtAccessCode->setText(QStringLiteral("260418"));
        validation.txtRemarks->setPlainText(QStringLiteral("ENTERED TWICE"));
        validation.cmdOK->click();
    });
    script.answer(ui::vbOK);
    // A double-click on the list starts the same revocation as the Revoke button. The call returns
    // after the question, the signing and the closing message, so the table can be read right
    // after it.
    form.mshflexList_DblClick();
    const db::Recordset revoked =
        db.rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS000204'"));
    ASSERT_EQ(revoked.recordCount(), 2);
    // Both lines of NS000204 must carry the status, the signing nurse and the reason, though only
    // row 4 was chosen: the revocation goes by reference number and not by line.
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(revoked.value(row, QStringLiteral("RecordStatus")).toString(), QStringLiteral("R"));
        EXPECT_EQ(revoked.value(row, QStringLiteral("RevokedBy")).toString(), QStringLiteral("10019"));
        EXPECT_EQ(revoked.value(row, QStringLiteral("RevokeReason")).toString(), QStringLiteral("ENTERED TWICE"));
    }
    for (const char *untouched : {"NS000203", "NS000205"})
        EXPECT_EQ(statusOf(QLatin1String(untouched)), QString());
    // The form has read its list again by itself, without a Refresh. With the chosen assessment
    // revoked, the Revoke button goes off.
    EXPECT_EQ(form.mshflexList->TextMatrix(4, 11), QStringLiteral("REVOKED"));
    EXPECT_FALSE(form.cmdOption[1]->isEnabled());
    // The nurse is told.
    EXPECT_EQ(script.messages().last(), QStringLiteral("Assessment successfully revoked."));
}

// An assessment revoked or paid meanwhile, while the nurse signs: the
// revoke reads its status again inside its save, tells her as the list
// would have and writes nothing.
TEST_F(AssessmentFormTest, AnAssessmentRevokedOrPaidMeanwhileIsToldInWordsAndWritesNothing)
{
    // The meanwhile statement is what another user does to the assessment while the dialog is
    // open; told is the refusal expected afterwards.
    struct Case
    {
        const char *name, *meanwhile, *told;
    };
    const Case cases[] = {
        {"revoked", "UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' WHERE RefNum = 'NS000301'",
         "Can't revoke this assessment. It is already been REVOKED."},
        {"paid", "UPDATE BILLING..tbCashAssessment SET ORNumber = 'OR-1001' WHERE RefNum = 'NS000301'",
         "Can't revoke this assessment. It is already been PROCESSED by the CASHIER."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM BILLING..tbCashAssessment"));
        assessment(QStringLiteral("NS000301"), QStringLiteral("N001"), 100, QStringLiteral("2026-12-11 07:00:00"));
        frmCashAssessment &form = open<frmCashAssessment>();
        form.mshflexList->setRow(1);
        emit form.mshflexList->Click();
        ui::DialogScript nurse;
        // The signing is kept as a handler of its own so that the other user's change can be run
        // before it, inside the same dialog.
        const ui::DialogScript::ModalHandler signs = signsRevoke(QStringLiteral("ENTERED TWICE"));
        // Answers Yes to the question and 0 to other boxes. The change to the table comes after
        // that question and before the signature, so both the list and any check made at the click
        // still show the assessment open. Only a status read again afterwards can find it.
        nurse.answerAsNurse({[](const ui::ShownDialog &box) { return box.text.startsWith(QLatin1String("Are you sure")) ? int(ui::vbYes) : 0; },
                             [&](QDialog &dialog) {
                                 db.exec(QString::fromLatin1(c.meanwhile));
                                 signs(dialog);
                             }});
        QTest::mouseClick(form.cmdOption[1], Qt::LeftButton);
        // Exactly two messages: the question and the refusal. A message of success or a second
        // question would make it more.
        ASSERT_EQ(nurse.messages().size(), 2);
        EXPECT_EQ(nurse.messages().last(), QString::fromLatin1(c.told));
        // The other user's statements do not fill RevokedBy, so a single filled row would mean
        // that the refused revocation had written after all. The status alone could not tell this
        // in the first case, where it is R anyway.
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RevokedBy IS NOT NULL")), 0);
        close<frmCashAssessment>();
    }
}

// An assessment revoked while the database fails under the revoke: told as
// it ended, revoked once; a second click on the line a list not read again
// still shows is refused in words and writes nothing.
TEST_F(AssessmentFormTest, EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce)
{
    // One form serves the whole sweep. Each round adds its own assessment to the list, so the row
    // is looked up by reference number when it is needed and not remembered.
    frmCashAssessment &form = open<frmCashAssessment>();
    int made = 0;
    QString current;
    // Finds the current assessment in the list as it now stands, or -1 if it is not listed. The
    // first column searched is the reference number; row 0 is the heading.
    const auto rowOf = [&] {
        for (int row = 1; row < form.mshflexList->Rows(); ++row) {
            if (form.mshflexList->TextMatrix(row, 1) == current)
                return row;
        }
        return -1;
    };
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Assessment revoked");
    kind.fill = [&] {
        // A new open assessment for each revoke, the list showing it chosen.
        current = QStringLiteral("NS%1").arg(300000 + ++made);
        // The hour is the count modulo 24, padded to two digits: round 5 gives 05:00:00 and round
        // 24 gives 00:00:00. The time stays valid however many rounds the sweep runs.
        assessment(current, QStringLiteral("N%1").arg(made), 100,
                   QStringLiteral("2026-12-11 %1:00:00").arg(made % 24, 2, 10, QLatin1Char('0')));
        form.LoadAssessmentList();
    };
    // The list is read again whenever a box over it closes: the nurse finds
    // her assessment again and revokes it.
    kind.clickSave = [&] {
        form.mshflexList->setRow(rowOf());
        emit form.mshflexList->Click();
        QTest::mouseClick(form.cmdOption[1], Qt::LeftButton);
    };
    // Yes to either wording of the revoke question, which begin differently: this matches the
    // first one. Other boxes get 0.
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Are you sure you want to revoke")) ? int(ui::vbYes) : 0;
    };
    kind.form = signsRevoke(QStringLiteral("ENTERED TWICE"));
    // Counts the revoked rows of the whole table, so the number grows through the sweep. A
    // revocation written twice over one row would not raise it further, and each new assessment
    // can add one.
    kind.written = [this] { return db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RecordStatus = 'R'")); };
    // Nothing is typed in this save, so its place is taken by the assessment itself: it must still
    // be listed and not be shown as revoked, so that the nurse can try again.
    kind.typingKept = [&] { return rowOf() >= 1 && form.mshflexList->TextMatrix(rowOf(), 11).trimmed() != QLatin1String("REVOKED"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(AssessmentFormTest, AStockedItemIsRefusedOrPricedAsEachFormSays)
{
    // A dressing kit kept as a package at the pharmacy, and outpatient prices.
    db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
              QVariantMap{{QStringLiteral("ItemID"), QStringLiteral("PH-KITP")},
                          {QStringLiteral("Description"), QStringLiteral("IV START KIT")},
                          {QStringLiteral("Status"), QStringLiteral("A")}});
    // The price of 999 in the stock table is there to be wrong: the kit is a package and must be
    // priced from the package rates, as the end of the test checks. A 999 in the grid would show
    // that the wrong table was read.
    db.insert(QStringLiteral("INVENTORY..tbinvent"), QVariantMap{{QStringLiteral("LocationID"), QStringLiteral("L01")},
                                                                 {QStringLiteral("ItemID"), QStringLiteral("PH-KITP")},
                                                                 {QStringLiteral("SellingPrice"), 999.0}});
    stockCardLine(QStringLiteral("PH-KITP"), QStringLiteral("L01"), 5);
    db.insert(QStringLiteral("INVENTORY..tbInvPackage"),
              QVariantMap{{QStringLiteral("PackageID"), QStringLiteral("PH-KITP")},
                          {QStringLiteral("Package"), QStringLiteral("IV START KIT")},
                          {QStringLiteral("RateA"), 110.0}, {QStringLiteral("RateB"), 120.0},
                          {QStringLiteral("RateC"), 130.0}, {QStringLiteral("RateD"), 140.0},
                          {QStringLiteral("RateF"), 160.0}});
    // Puts every outpatient price at L01 10 above the inpatient one, so the price in the grid
    // tells which was taken: the Ringer's solution is 95 for an inpatient and 105 for an
    // outpatient.
    db.exec(QStringLiteral("UPDATE INVENTORY..tbinvent SET SellingPriceOut = SellingPrice + 10 WHERE LocationID = 'L01'"));
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    const QString noStock = QStringLiteral("There is no stock left for MORPHINE SULFATE 10 MG/ML AMPULE. The system "
                                           "can't process the specified item.");
    // One item entered under PH. The arrange step runs before the form opens; shown are the
    // messages expected on the way; cells are columns 2 to 6 of the line afterwards.
    struct Case
    {
        const char *name;
        bool cash;
        QString picked; // chosen from the supply list opened on `typed` (a name); else `typed` is a code
        QString typed;
        std::function<void()> arrange;
        QStringList shown;
        QStringList cells; // item, description, quantity, price, amount; empty: the line as it was
        int row = 1;       // 2: keyed over a second line, the first holding `above`
        QStringList above = {};
    };
    const std::function<void()> morva = [this] { hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("MORVA")); };
    // A negative stock card entry takes the ampule down to no stock. It is undone between cases,
    // where the test's slip is deleted.
    const std::function<void()> noMorphine = [this] { stockCardLine(QStringLiteral("PH-MORP10"), QStringLiteral("L01"), -25); };
    const QStringList cetirizineLine{"PH", "20041", "CETIRIZINE 10 MG TABLET", "1", "4.5", "4.5"};
    const QStringList morphineLine{"PH", "PH-MORP10", "MORPHINE SULFATE 10 MG/ML AMPULE", "1", "310", "310", "L01"};
    // The second line before the item is keyed again over it.
    const QStringList ringerLine{"PH", "200302", "LACTATED RINGER'S SOLUTION 1 L", "3", "95", "285", "L01"};
    // The Ringer's line after a refused duplicate: code, quantity, price and amount stand, and the
    // description alone is emptied.
    const QStringList secondLine{"200302", "", "3", "95", "285"};
    // The forms differ in what they check and in which order. The inactive item is refused by the
    // cash form and taken by the clinical one. For a duplicate without stock the cash form tells
    // the stock and empties the line, QStringList(5) being five empty cells, while the clinical
    // form tells the duplicate and empties the description only.
    const QList<Case> cases{
        {"unknown code", true, {}, "999999", {}, {"Code does not exist."}, {}},
        {"inactive, cash", true, "PH-RANI50", "RANITIDINE", {}, {"Record is inactive. Please enter an active item."}, {}},
        {"inactive, clinical at the outpatient price", false, "PH-RANI50", "RANITIDINE", {}, {},
         {"PH-RANI50", "RANITIDINE 50 MG/2 ML AMPULE", "1", "55", "55"}},
        {"no stock left", true, "PH-MORP10", "MORPHINE", noMorphine, {noStock}, {}},
        {"typed code, cash at the inpatient price", true, {}, "200302", {}, {},
         {"200302", "LACTATED RINGER'S SOLUTION 1 L", "1", "95", "95"}},
        {"the pharmacy at MORVA: the outpatient price", true, {}, "200302", morva, {},
         {"200302", "LACTATED RINGER'S SOLUTION 1 L", "1", "105", "105"}},
        // A duplicate empties the second line's description only; the box
        // keeps the item's code and the cursor stays.
        {"duplicate, cash", true, {}, "20041", {}, {"Can't charge the same Medicine/Supply."}, secondLine, 2},
        {"duplicate typed, clinical", false, {}, "20041", {}, {"Can't charge the same item."}, secondLine, 2},
        {"duplicate picked, clinical", false, "20041", "CETIRIZINE", {}, {"Can't charge the same Medicine/Supply."},
         secondLine, 2},
        // Out of stock as well: the cash form looks at the stock first, the
        // clinical form tells the duplicate first.
        {"duplicate out of stock, cash", true, "PH-MORP10", "MORPHINE", noMorphine, {noStock}, QStringList(5), 2,
         morphineLine},
        {"duplicate out of stock, clinical", false, "PH-MORP10", "MORPHINE", noMorphine,
         {"Can't charge the same Medicine/Supply."}, secondLine, 2, morphineLine},
    };
    const auto run = [&](AssessmentForm &form, const Case &c) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        // Builds a complete first line and a second one below it. The second already holds an
        // item, so the case shows what keying another code over it does to the old values.
        if (c.row == 2) {
            fillLine(form, 1, c.above.isEmpty() ? cetirizineLine : c.above);
            form.entryGrid().appendRow(QStringLiteral("2"));
            fillLine(form, 2, ringerLine);
        }
        moveTo(form, c.row, 1);
        // The department is entered again as it was. That raises no question, even over a filled
        // line, and takes the cursor on to the item.
        enter(form, QStringLiteral("PH"));
        ASSERT_EQ(grid.Col(), 2);
        if (!c.picked.isEmpty())
            choose(c.picked);
        // One OK for each expected message, queued before the Enter that raises them.
        for (int i = 0; i < c.shown.size(); ++i)
            script.answer(ui::vbOK);
        enter(form, c.typed);
        EXPECT_EQ(script.messages(), c.shown);
        QStringList cells;
        for (int col = 2; col <= 6; ++col)
            cells << grid.TextMatrix(c.row, col);
        const QStringList untouched(5);
        EXPECT_EQ(cells, c.cells.isEmpty() ? untouched : c.cells);
        // Applies to refused duplicates on the second line. A case refused for its stock begins
        // with other words and is left out, since there the line is emptied.
        if (c.row == 2 && c.shown.value(0).startsWith(QStringLiteral("Can't charge"))) {
            EXPECT_EQ(form.txtEntry->text(), c.picked.isEmpty() ? c.typed : c.picked);
            EXPECT_EQ(grid.Col(), 2);
            // The window back in front sets the box's length again, which
            // gives it its text anew: the code stays selected, and what is
            // typed next replaces it.
            form.txtEntry->setMaxLength(form.txtEntry->maxLength() + 1);
            EXPECT_EQ(form.txtEntry->selectedText(), form.txtEntry->text());
            QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
            EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
        }
        // For an item that was accepted: the line has its stock location, and the cursor waits on
        // the quantity. The cash form also looks up the receivable code inserted below; the
        // clinical form leaves it empty.
        if (!c.cells.isEmpty() && c.shown.isEmpty()) {
            EXPECT_EQ(form.lines().line(c.row).location, QStringLiteral("L01"));
            EXPECT_EQ(form.lines().line(c.row).arCode, c.cash ? QStringLiteral("1130-ER-PH") : QString());
            EXPECT_EQ(grid.Col(), 4);
        }
    };
    // The receivable code that an accepted cash line is expected to carry. It is inserted once,
    // before the loop, and is not part of what is reset between the cases.
    db.insert(QStringLiteral("BUILD_FILE..tbCoARCode"), QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("PH")},
                                                                    {QStringLiteral("DepartmentID"), QStringLiteral("ERM")},
                                                                    {QStringLiteral("TransType"), QStringLiteral("1")},
                                                                    {QStringLiteral("ARCode"), QStringLiteral("1130-ER-PH")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        // Takes back what a case may have arranged: the client name that changes the price, and
        // the stock entries of the test's slip. That deletion also takes the five kits entered at
        // the top, so they are put back.
        hospitalInfo(QStringLiteral("Clientname"), QString());
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE RefNum = ?"), {kTestStockSlip});
        stockCardLine(QStringLiteral("PH-KITP"), QStringLiteral("L01"), 5);
        if (c.arrange)
            c.arrange();
        if (c.cash) {
            run(open<frmCashAssessment>(), c);
            close<frmCashAssessment>();
        } else {
            run(open<frmAssessmentClinical>(), c);
            close<frmAssessmentClinical>();
        }
    }

    // A package is priced by the patient's room class.
    frmCashAssessment &form = open<frmCashAssessment>();
    // The expected price is looked up by the patient's own room class, so the check holds for
    // whichever class the fixture gives him. The letters are those for which the package has a
    // rate.
    const QString roomClass = form.patient().RoomClassID;
    const QMap<QString, QString> rates{{"A", "110"}, {"B", "120"}, {"C", "130"}, {"D", "140"}, {"F", "160"}};
    enter(form, QStringLiteral("PH"));
    choose(QStringLiteral("PH-KITP"));
    enter(form, QStringLiteral("IV START"));
    // The package table's rate as the lookup gives it, with its sign blank.
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), u' ' + rates.value(roomClass)) << roomClass.toStdString();
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), rates.value(roomClass));
}

// A "0" typed key by key into the cash assessment's quantity is refused as
// she types it; Enter, and a Save with it still open in the box, tell the
// quantity's own words, never the number kind's, and nothing is written.
TEST_F(AssessmentFormTest, AZeroQuantityTypedInTheCashFormIsToldInTheQuantitysWords)
{
    const QStringList amoxicillin{"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "1", "12", "12", "L01"};
    const QString words = QStringLiteral("Quantity should be greater than zero(0).");
    for (const bool atSave : {false, true}) {
        SCOPED_TRACE(atSave ? "left open at Save" : "Enter");
        script.clearShown();
        frmCashAssessment &form = open<frmCashAssessment>();
        lineAtQuantity(form, 1, amoxicillin);
        ASSERT_TRUE(form.txtEntry->isVisible());
        // Selects the 1 that stands in the box, so the typed 0 replaces it. Left unselected, the
        // text could become 10, a valid quantity.
        form.txtEntry->selectAll();
        QTest::keyClicks(form.txtEntry, QStringLiteral("0"));
        script.answer(ui::vbOK);
        // Save is clicked with the box still open on the 0, so the form has to check the open
        // entry before it writes. Either way there is exactly one message, and the cell keeps its
        // old 1.
        if (atSave)
            form.Command1[0]->click();
        else
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(script.messages(), QStringList{words});
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), "IDNum = ?", {kPatient}), 0);
        close<frmCashAssessment>();
    }
}

// A typed quantity passes several checks in turn, and the amount is computed once it is accepted.
// A refusal normally leaves quantity and amount as they were; over the stock, the quantity is
// emptied and the amount stays.
TEST_F(AssessmentFormTest, TheQuantityStepChecksPricesAndAsksAsTheFormsSay)
{
    // Twelve a capsule, 200 in stock. Where decimals are allowed 2.5 gives 30, and "1/2" is
    // reckoned as 0.5 and gives 6 while the cell keeps the text as typed. 150 passes the stock
    // check and gives 1800; 500 does not pass.
    const QStringList amoxicillin{"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "1", "12", "12", "L01"};
    // At 200, a reading is charged by the hundred: 150 PSI give 1.5 x 200 = 300, and 40 PSI are
    // charged as a full hundred, 200. With PSIOxygenComputationType 1 the price is per PSI, so 150
    // x 200 = 30000. Answered with No, the typed 3 is an ordinary quantity: 600.
    const QStringList oxygen{"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "1", "200", "200"};
    // This exam may be charged up to three times: 3 gives 2700 and 4 is refused. The blood count
    // below may be charged once, and "1,200" typed for it must be read as twelve hundred and
    // refused, not as the 1 before the comma.
    const QStringList cultures{"LB", "L006", "BLOOD CULTURE AND SENSITIVITY", "1", "900", "900"};
    const QStringList bloodCount{"LB", "L001", "COMPLETE BLOOD COUNT", "1", "420", "420"};
    const QString whole = QStringLiteral("You are only allowed to enter whole number for quantity.");
    struct Case
    {
        const char *name;
        bool cash;
        QStringList line;
        QString typed;
        std::function<void()> arrange;
        QList<int> answers; // to the questions and messages, in order
        // The consumption the reading dialog is to yield. 0 stands for a dialog left without a
        // reading, which the cash form answers by keeping the quantity 1 and the clinical form by
        // emptying it.
        int consumedPSI;    // -1: no reading dialog
        QStringList shown;
        QString quantity, amount;
    };
    // Returns the step instead of running it, so the table can hold it and the loop can run it
    // after the settings have been reset. Run at once, it would be undone by that reset.
    const auto set = [this](const char *key, int value) {
        return [this, key, value] { setting(QLatin1String(key), value); };
    };
    const auto info = [this](const char *column, int value) {
        return [this, column, value] { hospitalInfo(QLatin1String(column), value); };
    };
    // Joins two steps for the Stat/Holiday cases, which need the question switched on and a
    // surcharge of 20 percent. Yes makes 2 x 100 x 1.2 = 240 and 1,200 x 100 x 1.2 = 144000; No
    // leaves 2 x 100 = 200.
    const auto both = [](std::function<void()> a, std::function<void()> b) { return [a, b] { a(); b(); }; };
    // Oxygen is asked about before the text is checked, so a cleared box is fine when a reading
    // follows and is refused after a No. The last case answers Stat/Holiday with No, which the
    // check after the loop relies on; a case added behind it may change that.
    const QList<Case> cases{
        // Refused as zero or less, the quantity stays in its cell.
        {"zero", true, amoxicillin, "0", {}, {ui::vbOK}, -1, {"Quantity should be greater than zero(0)."}, "1", "12"},
        {"letters", true, amoxicillin, "ab", {}, {ui::vbOK}, -1, {"Quantity should be greater than zero(0)."}, "1", "12"},
        {"zero, clinical", false, amoxicillin, "0", {}, {ui::vbOK}, -1, {"Quantity should be greater than zero(0)."}, "1",
         "12"},
        {"a decimal, whole numbers only", true, amoxicillin, "2.5", {}, {ui::vbOK}, -1, {whole}, "1", "12"},
        {"a decimal allowed", true, amoxicillin, "2.5", set("NurseAllowDecimalQty", 1), {}, -1, {}, "2.5", "30"},
        {"a half, whole numbers only", true, amoxicillin, "1/2", {}, {ui::vbOK}, -1, {whole}, "1", "12"},
        {"a half where decimals are allowed", true, amoxicillin, "1/2", set("NurseAllowDecimalQty", 1), {}, -1, {}, "1/2",
         "6"},
        {"over the stock", true, amoxicillin, "500", set("NurseAllowZeroOnHand", 1), {ui::vbOK}, -1,
         {"Stock is not enough for the quantity entered. Remaining stock is: 200"}, "", "12"},
        {"within the stock", true, amoxicillin, "150", set("NurseAllowZeroOnHand", 1), {}, -1, {}, "150", "1800"},
        {"laboratory over its one", false, bloodCount, "2", {}, {ui::vbOK}, -1, {"Quantity should be > 0 and <=  1."},
         "1", "420"},
        {"laboratory over its one, typed with a thousands separator", false, bloodCount, "1,200", {}, {ui::vbOK}, -1,
         {"Quantity should be > 0 and <=  1."}, "1", "420"},
        {"laboratory within its three", false, cultures, "3", {}, {}, -1, {}, "3", "2700"},
        {"laboratory over its three", false, cultures, "4", {}, {ui::vbOK}, -1, {"Quantity should be > 0 and <=  3."},
         "1", "900"},
        {"oxygen not by PSI", true, oxygen, "3", {}, {ui::vbNo}, -1, {"Is this a PSI Oxygen?"}, "3", "600"},
        // The question comes before the typed text is looked at: a reading
        // needs none; declined, the typed quantity is checked after it.
        {"PSI with the box cleared", true, oxygen, "", {}, {ui::vbYes}, 150, {"Is this a PSI Oxygen?"}, "150", "300"},
        {"PSI with the box cleared, clinical", false, oxygen, "", {}, {ui::vbYes}, 150, {"Is this a PSI Oxygen?"}, "150",
         "300"},
        {"not by PSI with the box cleared", true, oxygen, "", {}, {ui::vbNo, ui::vbOK}, -1,
         {"Is this a PSI Oxygen?", "Quantity should be greater than zero(0)."}, "1", "200"},
        {"PSI above 100", true, oxygen, "1", {}, {ui::vbYes}, 150, {"Is this a PSI Oxygen?"}, "150", "300"},
        {"PSI under 100", true, oxygen, "1", {}, {ui::vbYes}, 40, {"Is this a PSI Oxygen?"}, "40", "200"},
        {"PSI priced per PSI", true, oxygen, "1", info("PSIOxygenComputationType", 1), {ui::vbYes}, 150,
         {"Is this a PSI Oxygen?"}, "150", "30000"},
        {"PSI without a reading, cash", true, oxygen, "1", {}, {ui::vbYes}, 0, {"Is this a PSI Oxygen?"}, "1", "200"},
        {"PSI without a reading, clinical", false, oxygen, "1", {}, {ui::vbYes}, 0, {"Is this a PSI Oxygen?"}, "", "200"},
        {"Stat/Holiday", true, {"NS", "NS-NEB", "NEBULIZATION", "1", "100", "100"}, "2",
         both(info("isstat", 1), info("CashStatRate", 20)), {ui::vbYes}, -1, {"Is it Stat/Holiday?"}, "2", "240"},
        // A Stat line is priced by the quantity the box shows: 1,200 at 100
        // with its 20% surcharge, never the 1 before its comma.
        {"Stat/Holiday, a quantity with a thousands separator", true, {"NS", "NS-NEB", "NEBULIZATION", "1", "100", "100"},
         "1,200", both(info("isstat", 1), info("CashStatRate", 20)), {ui::vbYes}, -1, {"Is it Stat/Holiday?"}, "1,200",
         "144000"},
        {"not Stat/Holiday", true, {"NS", "NS-NEB", "NEBULIZATION", "1", "100", "100"}, "2",
         both(info("isstat", 1), info("CashStatRate", 20)), {ui::vbNo}, -1, {"Is it Stat/Holiday?"}, "2", "200"},
    };
    const auto run = [&](AssessmentForm &form, const Case &c) {
        lineAtQuantity(form, 1, c.line);
        for (int answer : c.answers)
            script.answer(answer);
        // A dialog is expected only from 0 upwards, so for -1 no handler is set.
        if (c.consumedPSI >= 0)
            script.onModal(QStringLiteral("frmPSIReading"), [c](QDialog &dialog) {
                auto &reading = static_cast<frmPSIReading &>(dialog);
                // Leaves by the exit that takes no reading. The return matters: the dialog is done
                // with, and the fields below must not be filled.
                if (c.consumedPSI == 0) {
                    reading.lblExit[0]->click();
                    return;
                }
                reading.txtTank->setText(QStringLiteral("707"));
                // The tank's check is called directly after its number is set, before the readings
                // are entered.
                reading.ValidateTank();
                reading.txtInitialReading->setText(QStringLiteral("2000"));
                // The consumption is the difference of the two readings: for 150 the first is 2000
                // and the last 1850.
                reading.txtLastReading->setText(QString::number(2000 - c.consumedPSI));
                reading.lblExit[1]->click();
            });
        enter(form, c.typed);
        EXPECT_EQ(script.messages(), c.shown);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), c.quantity);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 6), c.amount);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        // Settings outlive a case, so the five that the table may change are put back to 0 before
        // each case arranges its own. A case that switches on another setting needs it added here.
        for (const char *key : {"NurseAllowDecimalQty", "NurseAllowZeroOnHand"})
            setting(QLatin1String(key), 0);
        for (const char *column : {"PSIOxygenComputationType", "isstat", "CashStatRate"})
            hospitalInfo(QLatin1String(column), 0);
        if (c.arrange)
            c.arrange();
        if (c.cash) {
            run(open<frmCashAssessment>(), c);
            close<frmCashAssessment>();
        } else {
            run(open<frmAssessmentClinical>(), c);
            close<frmAssessmentClinical>();
        }
    }
    // The answer is held globally and outlives the forms. It is read once after the loop and shows
    // the No of the last case.
    EXPECT_EQ(modStart::ConfirmAnswer, QStringLiteral("N"));
}

// A medicine is charged in whole units: the quantity box refuses the point
// of "1.5" where it is typed, red and in words; Enter takes none of it and
// the save names the line. Oxygen, charged by its readings, takes it.
// On a laptop's screen the words of a refused quantity lie off the line the
// nurse is checking (its item code and description) and off the buttons
// beside the grid.
TEST_F(AssessmentFormTest, TheWordsOfARefusedQuantityLeaveTheLineAndTheButtonsInSight)
{
    const QStringList service{"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160"};
    // The return type is written out because a lambda would otherwise return the form by value,
    // which a widget does not allow. Behind the common base the loop no longer knows the concrete
    // form, hence the cast when it closes.
    const std::function<AssessmentForm &()> forms[] = {
        [this]() -> AssessmentForm & { return open<frmCashAssessment>(); },
        [this]() -> AssessmentForm & { return open<frmAssessmentClinical>(); },
    };
    for (const auto &opened : forms) {
        AssessmentForm &form = opened();
        SCOPED_TRACE(form.objectName().toStdString());
        testsupport::cutTextsOnALaptop(form, true);
        lineAtQuantity(form, 1, service);
        ASSERT_TRUE(form.txtEntry->isVisibleTo(&form));
        form.txtEntry->setFocus();
        form.txtEntry->selectAll();
        // The 2 is accepted and the x refused, which marks the field and brings up its words. The
        // test needs the words on the form to measure where they stand.
        QTest::keyClicks(form.txtEntry, QStringLiteral("2x"));
        ASSERT_TRUE(ui::numberFieldOf(*form.txtEntry)->isMarked());
        const QLabel *words = nullptr;
        // Labels of this name can belong to several number fields of the form; the visible one is
        // that of the field just marked.
        for (const QLabel *label : form.findChildren<QLabel *>(QStringLiteral("numberWords")))
            if (label->isVisible())
                words = label;
        ASSERT_NE(words, nullptr);
        // The label and the box may have different parents, so both rectangles are brought to the
        // form's coordinates before they are compared.
        const QRect at(words->mapTo(&form, QPoint(0, 0)), words->size());
        const QRect box(form.txtEntry->mapTo(&form, QPoint(0, 0)), form.txtEntry->size());
        // The rectangle spans the whole width of the form at the height of the box, so it covers
        // the entire line being entered and not only its quantity cell.
        EXPECT_FALSE(at.intersects(QRect(0, box.y(), form.width(), box.height())))
            << "over the line at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
        for (const QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
            if (button->isVisible())
                EXPECT_FALSE(at.intersects(QRect(button->mapTo(&form, QPoint(0, 0)), button->size())))
                    << button->objectName().toStdString();
        }
        form.txtEntry->clear();
        // Empties the line as well as the box, so the form is closed with nothing typed on it.
        form.lines().change(1, [](AssessmentForm::Line &line) { line = {}; });
        if (dynamic_cast<frmCashAssessment *>(&form))
            close<frmCashAssessment>();
        else
            close<frmAssessmentClinical>();
    }
}

TEST_F(AssessmentFormTest, AWholeUnitLineRefusesADecimalWhereItIsTyped)
{
    const QStringList amoxicillin{"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "1", "12", "12", "L01"};
    const QStringList oxygen{"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "1", "200", "200"};
    const std::function<AssessmentForm &()> forms[] = {
        [this]() -> AssessmentForm & { return open<frmCashAssessment>(); },
        [this]() -> AssessmentForm & { return open<frmAssessmentClinical>(); },
    };
    for (const auto &opened : forms) {
        AssessmentForm &form = opened();
        SCOPED_TRACE(form.objectName().toStdString());
        // The check below compares with this count, not with zero, so it holds whatever rows the
        // table already has.
        const int saved = db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("1 = 1"), {});
        lineAtQuantity(form, 1, amoxicillin);
        ASSERT_TRUE(form.txtEntry->isVisibleTo(&form));
        // The 1 is taken, the point refused, and the 5 after it not taken either. Otherwise the
        // box would hold 15, a valid quantity ten times what was meant.
        QTest::keyClicks(form.txtEntry, QStringLiteral("1.5"));
        const ui::NumberField &typed = *ui::numberFieldOf(*form.txtEntry);
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
        ASSERT_TRUE(typed.isMarked());
        EXPECT_EQ(typed.words(), QStringLiteral("Please enter the quantity as a whole number from 1 to 9,999."));
        // Enter on a marked field does nothing further: no message box, the cell keeps its 1, and
        // the cursor does not move on. The refusal is already told in words beside the box.
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));
        EXPECT_EQ(form.mshflexEntry->Col(), 4) << "the cursor stays on the quantity";
        script.answer(ui::vbOK);
        // Save does tell it in a box, and its words name row 1, because at that point the nurse
        // may be looking elsewhere in the grid. No row is written.
        form.Command1[0]->click();
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("Please enter the quantity of row 1 as a whole number from 1 to 9,999.")});
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("1 = 1"), {}), saved);
        script.clearShown();

        // The same box on another line: the rule follows the item and not the box, so the point is
        // accepted for oxygen and the mark from the refusal before is gone.
        lineAtQuantity(form, 1, oxygen);
        form.txtEntry->selectAll();
        QTest::keyClicks(form.txtEntry, QStringLiteral("1.5"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1.5"));
        EXPECT_FALSE(typed.isMarked());
        form.txtEntry->clear();
        form.lines().change(1, [](AssessmentForm::Line &line) { line = {}; });
        if (dynamic_cast<frmCashAssessment *>(&form))
            close<frmCashAssessment>();
        else
            close<frmAssessmentClinical>();
    }
}

TEST_F(AssessmentFormTest, TwoLinesAreKeyedAndAnEarlierQuantityIsCheckedAgainstItsOwnItem)
{
    // The stock check is switched on for the last part of the test. Amounts are shown but cannot
    // be edited, and Enter on a quantity goes on to the next line.
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    hospitalInfo(QStringLiteral("IsShowAmount"), 1);
    hospitalInfo(QStringLiteral("IsAllowEditAmount"), 0);
    frmCashAssessment &form = open<frmCashAssessment>();
    const ui::FlexGrid &grid = *form.mshflexEntry;
    // Types with real keys and a real Return, so the whole path of the entry box is used, unlike
    // enter(), which sets the text and calls the handler. The selection replaces what the box
    // holds, such as the 1 offered as quantity.
    const auto type = [&form](const QString &text) {
        form.txtEntry->selectAll();
        QTest::keyClicks(form.txtEntry, text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    };
    // Department, code, quantity: 1, 2, 4, then the next line's department.
    type(QStringLiteral("ph"));
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(form.lblMessage->text(), kItemHint);
    type(QStringLiteral("20041"));
    EXPECT_EQ(grid.Col(), 4);
    // The item step offers a quantity of 1, and the cursor passes over the description to column
    // 4.
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1"));
    type(QStringLiteral("150"));
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    type(QStringLiteral("PH"));
    type(QStringLiteral("200302"));
    type(QStringLiteral("2"));
    // The heading, two finished lines and the blank one that followed the second.
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(column(grid, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(grid, 2), (QStringList{"20041", "200302", ""}));
    // 150 tablets at 4.5 make 675, and 2 bottles at 95 make 190.
    EXPECT_EQ(column(grid, 6), (QStringList{"675", "190", ""}));
    EXPECT_TRUE(script.shown().isEmpty());

    // Back up to the first line's quantity: 180 of its 200 cetirizine pass,
    // though the item looked up last (80 Ringer's) holds fewer; 250 do not.
    type(QStringLiteral("PH"));
    EXPECT_EQ(grid.Col(), 2);
    moveTo(form, 2, 4);
    int up = Qt::Key_Up;
    form.txtEntry_KeyDown(up, 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 4);
    type(QStringLiteral("180"));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("810"));
    // The accepted 180 (810 at 4.5 each) moved the cursor on, so it is brought back to the same
    // quantity before 250 is tried.
    moveTo(form, 1, 4);
    script.answer(ui::vbOK);
    type(QStringLiteral("250"));
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 200")});
}

} // namespace

// ---- Exams, services and doctors' fees, and the typed unit price.

namespace {

// Adds the steps for exams, services and doctors' fees: further departments, the patient's room
// class, charges already posted, and the dialogs that open while an item is entered. The dialog
// helpers set up the next dialog and must be called before the Enter that opens it.
class AssessmentServiceTest : public AssessmentFormTest
{
protected:
    template <class Form>
    Form &openWith(const QStringList &departments)
    {
        Form &form = open<Form>();
        // Added to the list after the form has loaded with the fixture's five, so that the form
        // accepts these codes as listed departments.
        for (const QString &code : departments)
            form.lvwDepartments->addItem(code, {QStringLiteral("DEPARTMENT ") + code});
        return form;
    }
    /// The department and the item keyed on line 1.
    void keyLine(AssessmentForm &form, const QString &department, const QString &code)
    {
        moveTo(form, 1, 1);
        enter(form, department);
        enter(form, code);
    }
    static QStringList cells(const AssessmentForm &form, int row, const QList<int> &cols)
    {
        QStringList texts;
        for (int col : cols)
            texts << form.mshflexEntry->TextMatrix(row, col);
        return texts;
    }
    void roomClass(const QString &letter)
    {
        // Changes the class of the room the cases are priced by. It has to happen before the form
        // is opened, and it is rolled back with the rest of the case.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET RoomClassID = ? WHERE RoomID = '409'"), {letter});
    }
    void postedToday(const QString &department, const QString &item)
    {
        // A charge of the same patient and item dated 2026-12-12, the day these tests treat as
        // today; its time comes back in the question as 8:30:00 AM.
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C0000002N")}, {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), department}, {QStringLiteral("ItemID"), item},
                              {QStringLiteral("Amount"), 180.0},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 08:30:00")}});
    }
    /// The next fee picker picks its row `row` (0: closed without a pick).
    void pickFee(int row)
    {
        // The row is captured by value, since the handler runs later, when the picker opens and
        // pickFee has long returned. Closing the dialog and returning is the way out without a
        // fee.
        script.onModal(QStringLiteral("frmDoctorsFee"), [row](QDialog &dialog) {
            auto &fees = static_cast<frmDoctorsFee &>(dialog);
            if (row == 0) {
                dialog.close();
                return;
            }
            fees.mshFlexDoctorsFee->setRow(row);
            fees.mshFlexDoctorsFee_DblClick();
        });
    }
    /// The next remarks dialog takes `remarks` and no specimen.
    void remarks(const QString &text)
    {
        // The text is captured by value for the same reason: the dialog opens during a later
        // enter(). An empty text presses OK with no remarks.
        script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [text](QDialog &dialog) {
            auto &form = static_cast<frmClinicalAssessmentRemarks &>(dialog);
            form.txtRemarks->setPlainText(text);
            form.cmdOption->click();
        });
    }
    // The two forms word the same refusal differently, "zero." here and "zero(0)." below, so each
    // table compares with its own constant.
    const QString kCashZero = QStringLiteral("Record(s) indicate that the amount of the item is zero. \r\n"
                                             "Please contact your IT department for further assistance.");
    const QString kClinicalZero = QStringLiteral("Records indicate that the amount of the item is zero(0). \r\n"
                                                 "Please contact your IT department for further assistance.");
};

} // namespace

TEST_F(AssessmentServiceTest, TheCashFormPricesExamsServicesAndFeesByTheRoomsClass)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString department, code;
        std::function<void()> dialogs;
        QStringList expected; // item, unit price, amount, fixed-rate flag
        QStringList messages;
    };
    // The heart-station cases below need this setting on. It is kept as a step that other steps
    // call before adding their own change.
    const auto hs = [this] { setting(QStringLiteral("NurseEnableHSPostCharge"), 1); };
    const auto line = [](const char *item, const char *price, const char *amount, const char *flag) {
        return QStringList{QLatin1String(item), QLatin1String(price), QLatin1String(amount), QLatin1String(flag)};
    };
    const QString posted =
        QStringLiteral("This Item has been POSTED TODAY AT 12/12/2026 8:30:00 AM. Do you wish to REPEAT it ?");
    // The room's class picks the rate: H001 is 900 in class B and 1200 in class I. Class S has no
    // rate, so the price is 0 and the line is refused. Exams posted today are asked about,
    // services are not. Doctor's fees carry no fixed-rate mark, and D0104, without listed fees,
    // takes his rate of 1100.
    const QList<Case> cases{
        {"a heart-station exam in a class-B room", hs, "HS", "H001", {}, line("H001", "900", "900", "Y"), {}},
        {"a heart-station exam in a class-I room", [&] { hs(); roomClass(QStringLiteral("I")); }, "HS", "H001", {},
         line("H001", "1200", "1200", "Y"), {}},
        {"the exam's own fixed-rate flag",
         [&] { hs(); setting(QStringLiteral("NurseUseBFileFixRate"), 1); }, "HS", "H002", {},
         line("H002", "3600", "3600", "N"), {}},
        {"a room outside the classes, amounts hidden",
         [&] { hs(); roomClass(QStringLiteral("S")); hospitalInfo(QStringLiteral("IsShowAmount"), 0); }, "HS", "H001",
         [this] { script.answer(ui::vbOK); }, line("", "", "", ""), {kCashZero}},
        {"posted today, not repeated", [&] { hs(); postedToday(QStringLiteral("HS"), QStringLiteral("H001")); }, "HS",
         "H001", [this] { script.answer(ui::vbNo); }, line("", "", "", ""), {posted}},
        {"posted today, repeated", [&] { hs(); postedToday(QStringLiteral("HS"), QStringLiteral("H001")); }, "HS",
         "H001", [this] { script.answer(ui::vbYes); }, line("H001", "900", "900", "Y"), {posted}},
        {"a service in a class-B room", {}, "NS", "NS-DRESS", {}, line("NS-DRESS", "400", "400", "Y"), {}},
        {"a service in a class-I room takes the class table",
         [this] {
             roomClass(QStringLiteral("I"));
             db.insert(QStringLiteral("BUILD_FILE..tbCoRateByClass"),
                       QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("NS")},
                                   {QStringLiteral("ItemID"), QStringLiteral("NS-DRESS")},
                                   {QStringLiteral("RoomClassID"), QStringLiteral("I")},
                                   {QStringLiteral("Rate"), 610.0}, {QStringLiteral("HMORate"), 600.0}});
         },
         "NS", "NS-DRESS", {}, line("NS-DRESS", "610", "610", "Y"), {}},
        {"a service posted today is not asked about",
         [this] { postedToday(QStringLiteral("NS"), QStringLiteral("NS-NEB")); }, "NS", "NS-NEB", {},
         line("NS-NEB", "160", "160", "Y"), {}},
        {"a doctor's fee picked", {}, "MD", "D0101", [this] { pickFee(2); },
         line("D0101", "2500", "2500", ""), {}},
        {"the fee picker closed without a pick", {}, "MD", "D0101",
         [this] { pickFee(0); }, line("", "", "", ""), {}},
        {"a doctor without fees at his rate for the room's class", {}, "MD", "D0104",
         {}, line("D0104", "1100", "1100", ""), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the case is arranged, so that what it inserts or changes is rolled back
        // at the end of the pass. The next case then starts from the fixture's prices, rooms and
        // settings.
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        frmCashAssessment &form = openWith<frmCashAssessment>({QStringLiteral("HS")});
        script.clearShown();
        moveTo(form, 1, 1);
        enter(form, c.department);
        // The nurse picks the typed code from the listing.
        choose(c.code);
        if (c.dialogs)
            c.dialogs();
        enter(form, c.code);
        // Item, price and amount come from the grid, and the fixed-rate mark from the line behind
        // it, joined into one list for a single comparison.
        EXPECT_EQ(cells(form, 1, {2, 5, 6}) << form.lines().line(1).fixedRate, c.expected);
        EXPECT_EQ(script.messages(), c.messages);
        // Three outcomes: an accepted item has quantity 1 and a description; a closed picker or a
        // zero price puts the cursor back on the department. A repeat that was declined falls in
        // neither branch, so only its empty cells and its question are checked.
        if (!c.expected[0].isEmpty()) {
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));
            EXPECT_FALSE(form.mshflexEntry->TextMatrix(1, 3).isEmpty());
        } else if (c.messages.isEmpty() || c.messages[0] == kCashZero) {
            // The line is emptied and the cursor back on its department.
            EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 1).isEmpty() || !c.messages.isEmpty());
            EXPECT_EQ(form.mshflexEntry->Col(), 1);
        }
        close<frmCashAssessment>();
    }
}

TEST_F(AssessmentServiceTest, TheClinicalFormTriesRevenuesThenTheDepartmentsListingWithItsOwnRules)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString department, code;
        std::function<void()> dialogs;
        QStringList expected; // item, unit price, amount, remarks, fixed-rate flag
        QStringList messages;
    };
    const auto line = [](const char *item, const char *price, const char *amount, const char *remark, const char *flag) {
        return QStringList{QLatin1String(item), QLatin1String(price), QLatin1String(amount), QLatin1String(remark),
                           QLatin1String(flag)};
    };
    // These steps write the settings held in memory, not the stored ones. They choose whether the
    // rate follows the patient's room or one class for the whole hospital.
    const auto byAccommodation = [] { modStart::IsRateforClinicalAssessmentByAccomodation = true; };
    const auto classC = [] {
        modStart::IsRateforClinicalAssessmentByAccomodation = false;
        modStart::RateForClinicalAssessment = QStringLiteral("C");
    };
    // The client name switches on rules of one hospital on top of class C: L001 then costs 385
    // instead of 350, and the heart-station exam is priced by the room at 900.
    const auto binta = [&] { classC(); modStart::ClientName = QStringLiteral("BINTA"); };
    const auto withRemarks = [this] { remarks(QStringLiteral("AFTER LUNCH")); };
    // OR001 is 16500 by the room and 15000 by class C. A mark-up of 30 percent makes 21450 and one
    // of 50 added makes 16550; the fixed-rate field then holds the mark-up in place of Y. A fee of
    // 0 is accepted while amounts are shown, so that it can be typed, and refused where they are
    // hidden.
    const QList<Case> cases{
        {"a revenue by the room's class", byAccommodation, "OR", "OR001", withRemarks,
         line("OR001", "16500", "16500", "AFTER LUNCH", "Y"), {}},
        {"a revenue by the hospital's class", classC, "OR", "OR001", withRemarks,
         line("OR001", "15000", "15000", "AFTER LUNCH", "Y"), {}},
        {"a laboratory exam by the hospital's class", classC, "LB", "L001", withRemarks,
         line("L001", "350", "350", "AFTER LUNCH", "Y"), {}},
        {"an inpatient's laboratory exam at B at one hospital", binta, "LB", "L001", withRemarks,
         line("L001", "385", "385", "AFTER LUNCH", "Y"), {}},
        {"a portable x-ray", byAccommodation, "XR", "X001",
         [this] { script.answer(ui::vbYes); remarks({}); }, line("X001", "", "", "", "Y"),
         {QStringLiteral("Use Portable Machine?")}},
        {"a heart-station exam with its own flag",
         [&] { byAccommodation(); setting(QStringLiteral("NurseUseBFileFixRate"), 1); }, "HS", "H002", withRemarks,
         line("H002", "3600", "3600", "AFTER LUNCH", "N"), {}},
        {"a heart-station exam by the room's class at one hospital", binta, "HS", "H001", withRemarks,
         line("H001", "900", "900", "AFTER LUNCH", "Y"), {}},
        {"a doctor's fee at 0", {}, "MD", "D0101", {},
         line("D0101", "0", "", "", ""), {}},
        {"a doctor's fee at 0 where amounts are hidden",
         [this] { hospitalInfo(QStringLiteral("IsShowAmount"), 0); }, "MD", "D0101",
         [this] { script.answer(ui::vbOK); }, line("", "", "", "", ""),
         {kClinicalZero}},
        {"a mark-up by rate", [&] { byAccommodation(); setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, "OR", "OR001",
         [&] { withRemarks(); markUp(1); }, line("OR001", "21450", "21450", "AFTER LUNCH", " 30%"), {}},
        {"a mark-up added", [&] { byAccommodation(); setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, "OR", "OR001",
         [&] { withRemarks(); markUp(3); }, line("OR001", "16550", "16550", "AFTER LUNCH", "50"), {}},
        {"no mark-up", [&] { byAccommodation(); setting(QStringLiteral("UseNewNurseMarkUp"), 1); }, "OR", "OR001",
         [&] { withRemarks(); markUp(0); }, line("OR001", "16500", "16500", "AFTER LUNCH", "Y"), {}},
        {"nothing found: no remarks asked", byAccommodation, "NS", "ZZZ9", {}, line("", "", "", "", ""), {}},
        // A pharmacy without a stock location keeps no selling price of
        // its items: the line is found and asked remarks of, priced 0.
        {"a pharmacy item without a stock location", byAccommodation, "PH", "200302", withRemarks,
         line("200302", "0", "0", "AFTER LUNCH", "Y"), {}},
        {"an unknown pharmacy code", byAccommodation, "PH", "999999", [this] { script.answer(ui::vbOK); },
         line("", "", "", "", ""), {QStringLiteral("Code does not exist.")}},
        // Central supply without a stock location: its list is offered
        // first, then the item is searched among the supplies.
        {"a central-supply item from its list", byAccommodation, "CS", "GAUZE",
         [&] { choose(QStringLiteral("CS-GAUZE")); withRemarks(); }, line("CS-GAUZE", "0", "0", "AFTER LUNCH", "Y"), {}},
        // Put out of use while the list stood open: the search refuses it.
        {"a central-supply item gone inactive", byAccommodation, "CS", "GAUZE",
         [this] {
             // Works inside the open list: it finds the gauze and sets the row, then makes the
             // item inactive in the table, and only then selects. The list still shows it as
             // available, so the refusal must come from the search made after the pick.
             script.onModal(QStringLiteral("frmCodeSearch"), [this](QDialog &dialog) {
                 auto &list = static_cast<frmCodeSearch &>(dialog);
                 for (int row = 0; row < list.Rows().recordCount(); ++row) {
                     // The recordset counts from 0 and the grid has a heading at 0, hence row + 1.
                     // Column 1 of the listing holds the item's code.
                     if (list.Rows().value(row, 1).toString() == QStringLiteral("CS-GAUZE"))
                         list.grdList->setRow(row + 1);
                 }
                 db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Status = 'I' WHERE ItemID = 'CS-GAUZE'"));
                 list.cmdSelect->click();
             });
             script.answer(ui::vbOK);
         },
         line("", "", "", "", ""), {QStringLiteral("Record is inactive. Please check build file of items.")}},
        {"the supply list closed without a pick", byAccommodation, "CS", "GAUZE",
         [this] { choose(QStringLiteral("NONE")); script.answer(ui::vbOK); }, line("", "", "", "", ""),
         {QStringLiteral("Code does not exist.")}},
    };
    // The client name is held globally and the rollback of the database does not restore it, so it
    // is saved here and put back after each case.
    const QString client = modStart::ClientName;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        // The exam departments and the pharmacy charge no stock here.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = NULL WHERE RevenueID IN ('LB', 'XR', 'PH', 'CS')"));
        // Stored settings are read by the load, which also resets the ones
        // set in memory: the case is arranged on both sides of it.
        if (c.arrange)
            c.arrange();
        frmAssessmentClinical &form = openWith<frmAssessmentClinical>({QStringLiteral("OR"), QStringLiteral("XR"),
                                                                       QStringLiteral("HS"), QStringLiteral("CS")});
        // The step runs a second time, so it must bear repeating. Setting a value twice does no
        // harm, but a step that inserts a row would insert it twice.
        if (c.arrange)
            c.arrange();
        script.clearShown();
        moveTo(form, 1, 1);
        enter(form, c.department);
        // The department's revenues are offered first (closed unpicked where
        // the code is none of them); heart-station exams and doctors are
        // picked from their listings, the exam catalogues take the code.
        choose(c.code);
        // Heart-station exams open two lists in a row, first the revenues and then the exams, so a
        // second choice is queued for them.
        if (c.department == QStringLiteral("HS"))
            choose(c.code);
        if (c.dialogs)
            c.dialogs();
        enter(form, c.code);
        QStringList expected = c.expected;
        // The table leaves price and amount of the portable x-ray empty because the surcharge is a
        // hospital parameter. They are computed here from the stored rate, so the case holds
        // whatever the parameter is.
        if (c.code == QStringLiteral("X001")) {
            // The room's class B rate of the exam and the hospital's portable
            // surcharge.
            const double rate = db.connection()
                                    .query(QStringLiteral("SELECT RateB FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = 'X001'"))
                                    .field(QStringLiteral("RateB"))
                                    .toDouble();
            expected[1] = expected[2] = lookups::numberText(rate + modStart::Parameters().PortableAmount());
        }
        EXPECT_EQ(cells(form, 1, {2, 5, 6}) << form.lines().line(1).remarks << form.lines().line(1).fixedRate,
                  expected);
        EXPECT_EQ(script.messages(), c.messages);
        close<frmAssessmentClinical>();
        modStart::ClientName = client;
    }
}

// The line starts with 2 at 1100, an amount of 2200. An accepted price gives twice itself, a
// refused one leaves both cells alone.
TEST_F(AssessmentServiceTest, ATypedUnitPriceIsCheckedAndTheAmountFollows)
{
    struct Case
    {
        const char *name;
        bool clinical;
        QString department, typed;
        bool stat;
        QStringList expected; // unit price, amount
        QString message;
    };
    const QString cashRefusal = QStringLiteral("Amount should be greater than zero(0).");
    const QString clinicalRefusal = QStringLiteral("Quantity should be greater than zero(0).");
    // 850 gives 1700, and 1,500.50 is read with its separator and gives 3001. On a Stat line with
    // 10 percent the clinical form ignores the typed 150 and reckons 2 x 1100 x 1.1 = 2420. The
    // cash form takes it and adds no surcharge: 300. Oxygen drops the 999 without a message and
    // keeps its price.
    const QList<Case> cases{
        {"a doctor's fee", false, "MD", "850", false, {"850", "1700"}, {}},
        {"a decimal price", false, "MD", "12.5", false, {"12.5", "25"}, {}},
        // As the price's box takes it: fifteen hundred and fifty centavos.
        {"a price with thousands separators", false, "MD", "1,500.50", false, {"1,500.50", "3001"}, {}},
        {"zero", false, "MD", "0", false, {"1100", "2200"}, cashRefusal},
        {"a lone point", false, "MD", ".", false, {"1100", "2200"}, cashRefusal},
        {"nothing typed", false, "MD", "", false, {"1100", "2200"}, cashRefusal},
        {"below zero", false, "MD", "-5", false, {"1100", "2200"}, cashRefusal},
        {"a slash in the price", false, "MD", "12/5", false, {"1100", "2200"}, cashRefusal},
        {"oxygen drops what is typed", false, "OX", "999", false, {"1100", "2200"}, {}},
        {"the clinical form's words", true, "MD", "0", false, {"1100", "2200"}, clinicalRefusal},
        {"a clinical price", true, "MD", "150", false, {"150", "300"}, {}},
        {"a clinical Stat line keeps its computed price", true, "MD", "150", true, {"1100", "2420"}, {}},
        {"a cash Stat line takes the typed price", false, "MD", "150", true, {"150", "300"}, {}},
    };
    // Kept to be restored after the loop, because the cases overwrite this global answer and other
    // tests read it too.
    const QString answer = modStart::ConfirmAnswer;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The two forms have no common type the conditional could find by itself, so both sides
        // are cast to the base. The concrete type is needed again at the end, where the case's
        // flag picks the right close().
        AssessmentForm &form = c.clinical ? static_cast<AssessmentForm &>(open<frmAssessmentClinical>())
                                          : static_cast<AssessmentForm &>(open<frmCashAssessment>());
        // Oxygen's price is open where nurses may edit amounts.
        modStart::IsAllowEditAmount = c.department == QStringLiteral("OX");
        // Set after the form has opened, since loading resets the settings held in memory. They
        // have to be in place before the cursor reaches the price.
        modStart::CashStatRate = 10;
        modStart::ConfirmAnswer = c.stat ? QStringLiteral("Y") : QStringLiteral("N");
        fillLine(form, 1, {c.department, QStringLiteral("D0104"), QStringLiteral("DELA CRUZ, ANA"), QStringLiteral("2"),
                           QStringLiteral("1100"), QStringLiteral("2200")});
        moveTo(form, 1, 1);
        moveTo(form, 1, 5);
        ASSERT_TRUE(form.txtEntry->isVisible());
        script.clearShown();
        if (!c.message.isEmpty())
            script.answer(ui::vbOK);
        enter(form, c.typed);
        EXPECT_EQ(cells(form, 1, {5, 6}), c.expected);
        EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        // Without a message the step is finished and the cursor goes to the department of the next
        // line, which also shows that a successor was appended. After a refusal it stays on the
        // price and the box keeps the typed text to be corrected.
        if (c.message.isEmpty()) {
            EXPECT_EQ(form.mshflexEntry->Row(), 2);
            EXPECT_EQ(form.mshflexEntry->Col(), 1);
        } else {
            EXPECT_EQ(form.mshflexEntry->Col(), 5);
            EXPECT_EQ(form.txtEntry->text(), c.typed);
        }
        if (c.clinical)
            close<frmAssessmentClinical>();
        else
            close<frmCashAssessment>();
        // Put back at once, so that the oxygen case does not leave prices open for editing in the
        // cases after it.
        modStart::IsAllowEditAmount = false;
    }
    modStart::ConfirmAnswer = answer;
}

// The remarks typed for an exam line stay with it unless the nurse agrees to
// leave them: Escape asks, Enter keeps them and OK puts them on the line; Yes
// leaves the line without them.
TEST_F(AssessmentServiceTest, RemarksTypedForAnExamLineGoOnlyWhenTheNurseAgrees)
{
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "Enter keeps them" : "Yes leaves them");
        modStart::IsRateforClinicalAssessmentByAccomodation = true;
        frmAssessmentClinical &form = openWith<frmAssessmentClinical>({QStringLiteral("OR")});
        // Set a second time because loading the form resets it. Without this the exam could be
        // priced by the hospital's class instead of the room's.
        modStart::IsRateforClinicalAssessmentByAccomodation = true;
        script.clearShown();
        moveTo(form, 1, 1);
        enter(form, QStringLiteral("OR"));
        choose(QStringLiteral("OR001"));
        // Runs while the remarks dialog is open, during the enter() below. The local flag can be
        // captured by reference because that call is made in the same pass of the loop.
        script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [&](QDialog &dialog) {
            auto &remarks = static_cast<frmClinicalAssessmentRemarks &>(dialog);
            QTest::keyClicks(remarks.txtRemarks, QStringLiteral("NPO AFTER MIDNIGHT"));
            // What answers the question is queued before Escape raises it. Return is pressed on
            // the box itself, so it takes the box's default button, and that must be the one that
            // keeps the remarks.
            if (kept)
                script.pressOnBox(Qt::Key_Return);
            else
                script.answer(ui::vbYes);
            QTest::keyClick(remarks.txtRemarks, Qt::Key_Escape);
            EXPECT_EQ(remarks.isVisible(), kept);
            // With the remarks kept the dialog is still open and has to be finished with its
            // button, or enter() would not return. After Yes it is already closed.
            if (kept)
                remarks.cmdOption->click();
        });
        enter(form, QStringLiteral("OR001"));
        // The question is asked once in either case: finishing with the button must not ask again
        // about remarks that are being taken over.
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, ui::unsavedEntryQuestion()), 1);
        // The exam stays on the line both times. Leaving the dialog gives up the remarks, not the
        // item.
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 2), QStringLiteral("OR001"));
        EXPECT_EQ(form.lines().line(1).remarks, kept ? QStringLiteral("NPO AFTER MIDNIGHT") : QString());
        close<frmAssessmentClinical>();
    }
}
