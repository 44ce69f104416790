// The ward's return form: its load by mode, the item entry through the
// issued-medicines pickers, the quantity commit, the editor's keys and
// steps, deleting a line and closing.

#include "returns/ReturnsFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/NumberField.h"
#include "returns/frmReturn.h"
#include "startup/PatientInWork.h"
#include "support/FaultAtStatement.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

namespace {

using namespace returnLines;

class ReturnEntryTest : public ReturnsTest
{
protected:
    frmReturn &open(bool supplies = false, qint16 mode = 1, const QString &account = kIdNum)
    {
        auto &form = ui::form<frmReturn>();
        form.isCSRMode = supplies;
        form.PatientID = account;
        form.ReturnOrAdjustment = mode;
        form.show();
        return form;
    }

    /// Line 1 holds OMEPRAZOLE of charge slip PH0020117 (3 issued at 420).
    frmReturn &withOmeprazole()
    {
        frmReturn &form = open();
        picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
        enterItem(form, 1);
        return form;
    }
};

TEST_F(ReturnEntryTest, LoadShowsThePatientAndTheSlipNumberOfItsMode)
{
    struct Case
    {
        bool supplies;
        qint16 mode;
        QString caption, slip, posted, returnER;
    };
    const Case cases[] = {
        {false, 1, "Post Returned Medicines", " CM0000413", "List of Posted Medicines", "Return Medicines(from ER)"},
        {true, 1, "Post Returned Supplies", " CM0000413", "List of Posted Supplies", "Return Supplies(from ER)"},
        {false, 2, "Adjust Posted Medicines", " AJ0000021", "List of Posted Medicines", "Return Medicines(from ER)"},
        {true, 3, "Post Returned Medicines", " AJ0000021", "List of Posted Supplies", "Return Supplies(from ER)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + " " + std::to_string(c.mode));
        frmReturn &form = open(c.supplies, c.mode);
        EXPECT_EQ(form.windowTitle(), c.caption);
        EXPECT_EQ(form.lblPatInfo[5]->text(), c.slip);
        EXPECT_EQ(form.cmdPosted->text(), c.posted);
        EXPECT_EQ(form.cmdReturnER->text(), c.returnER);
        EXPECT_EQ(form.lblPatInfo[9]->text(), QStringLiteral(" 2610424"));
        EXPECT_EQ(form.lblPatInfo[0]->text(), QStringLiteral(" 00383957"));
        EXPECT_EQ(form.lblPatInfo[2]->text(), QStringLiteral(" ZIMMER, OTTO KARL"));
        EXPECT_EQ(form.lblPatInfo[4]->text(), QStringLiteral(" 407"));
        EXPECT_EQ(form.lblPatInfo[8]->text(), QStringLiteral(" M"));
        EXPECT_TRUE(form.lblPatInfo[1]->text().startsWith(QStringLiteral(" 4SW - ")));
        EXPECT_TRUE(form.flexMSEntry->isEnabled());
        EXPECT_FALSE(form.cmdPrintSave->isEnabled());
        EXPECT_FALSE(form.cmdReturnER->isVisibleTo(&form));
        EXPECT_FALSE(form.cmdRevoke->isVisibleTo(&form));
        EXPECT_EQ(form.flexMSEntry->Rows(), LastLine + 1);
        EXPECT_EQ(form.flexMSEntry->Cols(), Columns);
        ui::unload<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An admission the patient component does not know: a disabled grid and
    // no message.
    frmReturn &unknown = open(false, 1, QStringLiteral("9999999"));
    EXPECT_FALSE(unknown.flexMSEntry->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ReturnEntryTest, SettingsShowTheEmergencyRoomAndPendingButtonsAndTheSendCaption)
{
    setting(QStringLiteral("NurseReturnERPostedItems"), true);
    setting(QStringLiteral("NoDirectReturnSupplies"), true);
    frmReturn &form = open();
    EXPECT_TRUE(form.cmdReturnER->isVisibleTo(&form));
    EXPECT_TRUE(form.cmdRevoke->isVisibleTo(&form));
    EXPECT_EQ(form.cmdPrintSave->text(), QStringLiteral("&Send"));
}

TEST_F(ReturnEntryTest, ItemEntryFillsTheLineFromTheIssuePickedAndRefusesALineTwice)
{
    frmReturn &form = open();
    QString caption;
    picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"), &caption);
    enterItem(form, 1);
    EXPECT_EQ(caption, QStringLiteral("List of Issued Medicines"));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(cell(form, 1, ChargeSlip), QStringLiteral("PH0020117"));
    EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-OMEP40"));
    // The item's name, one blank and its description, also when the two
    // read the same.
    EXPECT_EQ(cell(form, 1, Description).trimmed(), QStringLiteral("OMEPRAZOLE 40 MG VIAL"));
    EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("3"));
    // The stock where the pharmacy keeps its medicines (the pharmacy's stock
    // location of the revenue codes), not at the class number itself.
    EXPECT_EQ(cell(form, 1, Stock), QStringLiteral("15"));
    EXPECT_EQ(form.line(1).unitAmount, QStringLiteral("420."));
    // No quantity yet, so no amount: never the format's lone point.
    EXPECT_EQ(cell(form, 1, Amount), QString());
    // The editor moves on to the quantity of the line.
    EXPECT_EQ(form.flexMSEntry->Row(), 1);
    EXPECT_EQ(form.flexMSEntry->Col(), QtyReturned);

    // Confirming the code of the filled line again opens no picker and
    // changes nothing.
    form.flexMSEntry->setCol(Code);
    form.txtEntry->setText(QStringLiteral("PH-OMEP40"));
    form.cmdEntry_Click();
    EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("3"));

    // A line with a charge slip picks within it.
    setField(form, 2, &returnLines::Line::chargeSlip, QStringLiteral("PH0020117"));
    picks(QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"), &caption);
    enterItem(form, 2);
    EXPECT_EQ(caption, QStringLiteral("Issued Medicines"));
    EXPECT_EQ(cell(form, 2, Code), QStringLiteral("PH-PARA5"));
    EXPECT_EQ(cell(form, 2, QtyIssued), QStringLiteral("10"));
    EXPECT_EQ(form.line(2).unitAmount, QStringLiteral("5.5"));

    // The same item of the same slip on another line.
    picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
    script.answer(ui::vbOK);
    enterItem(form, 3);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Drug code is already in line 1.")});
    EXPECT_EQ(cell(form, 3, Code), QStringLiteral("PH-OMEP40"));
    EXPECT_TRUE(cell(form, 3, Description).isEmpty());
    EXPECT_EQ(form.flexMSEntry->Col(), Code);
}

// The amount the patient was charged, read when the database does not
// answer: the line never takes an amount of zero to be credited, the nurse
// reads the database's words alone, and the item entered again takes the
// amount charged.
TEST_F(ReturnEntryTest, AnAmountReadTheDatabaseDoesNotAnswerGivesTheLineNoZeroAmount)
{
    frmReturn &form = open();
    picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
    script.answer(ui::vbOK);
    {
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("sum(-s.\"Quantity\")"), db::FaultKind::LockTimeout);
        form.flexMSEntry->setRow(1);
        form.flexMSEntry->setCol(Code);
        form.cmdEntry->click();
        EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
    }
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_NE(form.line(1).unitAmount, QStringLiteral("0"));
    EXPECT_TRUE(cell(form, 1, Description).isEmpty());

    // Picked again from the list.
    script.clearShown();
    form.txtEntry->clear();
    picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
    enterItem(form, 1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-OMEP40"));
    EXPECT_EQ(form.line(1).unitAmount, QStringLiteral("420."));
}

// A code reaches the Code box without a picker only as the line's own: one
// pasted into it, or left on a line without a charge slip by a refused
// entry, is picked from the issues (within the line's slip when it has one)
// and takes the picked issue's quantity and amount, never a line with no
// amount to credit or the amount of the item it replaced.
TEST_F(ReturnEntryTest, ACodeNotTakenFromAPickerIsPickedFromTheIssues)
{
    frmReturn &form = withOmeprazole();
    enterQuantity(form, 1, QStringLiteral("2"));
    ASSERT_EQ(cell(form, 1, Amount), QStringLiteral("840.00"));

    // Paracetamol, issued on the same slip at 5.50, pasted over omeprazole's
    // code: the slip's list opens and the line takes paracetamol's amount.
    QString caption;
    picks(QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"), &caption);
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(Code);
    QGuiApplication::clipboard()->setText(QStringLiteral("PH-PARA5"));
    form.txtEntry->selectAll();
    form.txtEntry->paste();
    ASSERT_EQ(form.txtEntry->text(), QStringLiteral("PH-PARA5"));
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(caption, QStringLiteral("Issued Medicines"));
    EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-PARA5"));
    EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("10"));
    EXPECT_EQ(form.line(1).unitAmount, QStringLiteral("5.5"));
    EXPECT_EQ(cell(form, 1, Amount), QStringLiteral("11."));

    // Paracetamol of the same slip picked on line 2 is refused as line 1's
    // item and leaves its code on a line without a slip; Enter on that code
    // again opens the list of the patient's issues instead of taking it.
    picks(QStringLiteral("PH-PARA5"), QStringLiteral("PH0020117"));
    script.answer(ui::vbOK);
    enterItem(form, 2);
    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("Drug code is already in line 1.")});
    ASSERT_EQ(cell(form, 2, Code), QStringLiteral("PH-PARA5"));
    ASSERT_TRUE(cell(form, 2, ChargeSlip).isEmpty());
    caption.clear();
    picks(QStringLiteral("none"), QStringLiteral("none"), &caption);
    form.flexMSEntry->setRow(2);
    form.flexMSEntry->setCol(Code);
    QTest::keyClick(form.txtEntry, Qt::Key_Return);
    EXPECT_EQ(caption, QStringLiteral("List of Issued Medicines"));
    EXPECT_EQ(script.messages().size(), 1) << "an issued code is not told as not posted";
    EXPECT_TRUE(cell(form, 2, Description).isEmpty());
    EXPECT_TRUE(form.line(2).unitAmount.isEmpty());
    EXPECT_NE(form.flexMSEntry->Col(), QtyReturned) << "the line does not move on to a quantity";
    EXPECT_FALSE(form.IsRowComplete(2));

    // What Post would take: line 1 alone, at paracetamol's amount.
    QStringList posted;
    for (const Line &line : form.lines())
        if (returnLines::isComplete(line))
            posted << line.code + u' ' + line.amount;
    EXPECT_EQ(posted, QStringList{QStringLiteral("PH-PARA5 11.")});
    script.answer(ui::vbYes);
    ui::unload<frmReturn>();
}

TEST_F(ReturnEntryTest, ACodeNotIssuedOpensThePickerAndNoChoiceEntersNothing)
{
    frmReturn &form = open();
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(Code);
    form.txtEntry->setText(QStringLiteral("PH-MORP10"));
    script.answer(ui::vbOK);
    picks(QStringLiteral("none"), QStringLiteral("none"));
    form.cmdEntry_Click();
    // No duplicate message: an empty code matches no line.
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("That medicine was not posted to the patient.")});
    EXPECT_TRUE(cell(form, 1, Code).isEmpty());
    EXPECT_TRUE(form.IsRowEmpty(1));
}

TEST_F(ReturnEntryTest, APendingReturnRequestRefusesTheItemOnlyWhenReturnsAreRequests)
{
    pendingRequest();
    for (const bool requestsOnly : {true, false}) {
        SCOPED_TRACE(requestsOnly);
        setting(QStringLiteral("NoDirectReturnSupplies"), requestsOnly);
        frmReturn &form = open();
        script.clearShown();
        picks(QStringLiteral("PH-PARA5"), QStringLiteral("PH0020101"));
        if (requestsOnly)
            script.answer(ui::vbOK);
        enterItem(form, 1);
        if (requestsOnly) {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Pending return request was detected for this item with the same chargeslip.")});
            EXPECT_TRUE(form.IsRowEmpty(1));
            EXPECT_TRUE(form.txtEntry->text().isEmpty());
        } else {
            EXPECT_TRUE(script.messages().isEmpty());
            EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("20"));
        }
        testsupport::unloadBetweenCases<frmReturn>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ReturnEntryTest, AQuantityUpToTheIssuedOneIsCommittedWithItsAmountAndTheTotal)
{
    frmReturn &form = withOmeprazole();
    script.answer(ui::vbOK);
    enterQuantity(form, 1, QStringLiteral("4"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Quantity returned is greater than quantity issued.")});
    EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
    EXPECT_TRUE(cell(form, 1, QtyReturned).isEmpty());
    // The refused quantity stays in its box, which Post reads as Enter does.
    EXPECT_TRUE(form.cmdPrintSave->isEnabled());

    enterQuantity(form, 1, QStringLiteral("3"));
    EXPECT_EQ(cell(form, 1, QtyReturned), QStringLiteral("3"));
    EXPECT_EQ(cell(form, 1, Amount), QStringLiteral("1260.00"));
    EXPECT_EQ(form.lblPatInfo[6]->text(), QStringLiteral(" 1260.00"));
    EXPECT_TRUE(form.IsRowComplete(1));
    EXPECT_EQ(form.flexMSEntry->Row(), 2);
    EXPECT_EQ(form.flexMSEntry->Col(), Code);
    EXPECT_TRUE(form.cmdPrintSave->isEnabled());

    // A quantity committed on the last line keeps the last line.
    setField(form, LastLine, &returnLines::Line::qtyIssued, QStringLiteral("5"));
    enterQuantity(form, LastLine, QStringLiteral("1"));
    EXPECT_EQ(cell(form, LastLine, QtyReturned), QStringLiteral("1"));
    EXPECT_EQ(form.flexMSEntry->Row(), LastLine);
    EXPECT_EQ(form.flexMSEntry->Col(), Code);

    script.answer(ui::vbYes);
    ui::unload<frmReturn>();
    EXPECT_EQ(script.messages().last(), QStringLiteral("You have unsaved entry.  Do you wish to exit?"));
}

TEST_F(ReturnEntryTest, ScrollingWhileAQuantityIsTypedChecksItAsEnterWould)
{
    frmReturn &form = withOmeprazole();
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(QtyReturned);
    ASSERT_TRUE(form.txtEntry->isVisible());
    ASSERT_TRUE(form.UpDown->isVisible());
    // Typed by the nurse: what the program sets in the box is no typing of hers.
    form.txtEntry->setFocus();
    form.txtEntry->selectAll();
    QTest::keyClicks(form.txtEntry, QStringLiteral("9"));
    script.answer(ui::vbOK);
    emit form.flexMSEntry->Scroll();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Quantity returned is greater than quantity issued.")});
    EXPECT_TRUE(cell(form, 1, QtyReturned).isEmpty());
    EXPECT_FALSE(form.txtEntry->isVisible());

    form.flexMSEntry->setCol(Remarks);
    form.flexMSEntry->setCol(QtyReturned);
    form.txtEntry->setFocus();
    QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
    emit form.flexMSEntry->Scroll();
    EXPECT_EQ(cell(form, 1, QtyReturned), QStringLiteral("2"));
    EXPECT_EQ(cell(form, 1, Amount), QStringLiteral("840.00"));
    EXPECT_EQ(form.lblPatInfo[6]->text(), QStringLiteral(" 840.00"));
    script.answer(ui::vbYes);
    ui::unload<frmReturn>();
}

TEST_F(ReturnEntryTest, TheEditorSideControlsStepsAndKeyFilters)
{
    frmReturn &form = withOmeprazole();
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(Code);
    EXPECT_TRUE(form.cmdEntry->isVisible());
    EXPECT_FALSE(form.UpDown->isVisible());
    form.flexMSEntry->setCol(Description); // locked: no editor, but its text
    EXPECT_FALSE(form.txtEntry->isVisible());
    EXPECT_EQ(form.txtEntry->text(), cell(form, 1, Description));
    // Nothing would keep a remark typed here: the column takes no typing.
    form.flexMSEntry->setCol(Remarks);
    EXPECT_FALSE(form.txtEntry->isVisible());
    form.flexMSEntry->setCol(QtyReturned);
    EXPECT_TRUE(form.UpDown->isVisible());
    EXPECT_FALSE(form.cmdEntry->isVisible());
    // The quantity's kind holds its length: a paste is never cut to fit.
    EXPECT_EQ(form.txtEntry->maxLength(), 32767);
    EXPECT_EQ(form.txtEntry->x() + form.txtEntry->width(), form.UpDown->x());

    struct Step
    {
        QString from;
        bool up;
        QString to;
    };
    const Step steps[] = {{"", true, "1"}, {"1", false, "0"}, {"0", false, "0"}, {"", false, ""},
                          {"2.5", true, "4"}, {"2.5", false, "1.5"}, {"0.4", false, "0.4"}};
    for (const Step &s : steps) {
        form.txtEntry->setText(s.from);
        s.up ? form.UpDown_UpClick() : form.UpDown_DownClick();
        EXPECT_EQ(form.txtEntry->text(), s.to) << s.from.toStdString() << (s.up ? " up" : " down");
    }

    struct Key
    {
        int col;
        int typed;
        int received;
    };
    // The returned quantity takes decimals (digits and the point), each key
    // judged against the empty box.
    const Key keys[] = {{QtyReturned, '5', '5'}, {QtyReturned, '.', '.'}, {QtyReturned, 8, 8},
                        {QtyReturned, 'a', 0},   {QtyReturned, '-', 0},   {Code, '5', 0},
                        {Code, 'a', 0}};
    for (const Key &k : keys) {
        form.flexMSEntry->setCol(k.col);
        form.txtEntry->clear();
        int key = k.typed;
        form.txtEntry_KeyPress(key);
        EXPECT_EQ(key, k.received) << "column " << k.col << " key " << k.typed;
    }

    // Typed for real: the quantity box takes only a number; a letter is
    // refused and marks the box, and nothing typed after it joins the 2.
    form.flexMSEntry->setCol(QtyReturned);
    form.txtEntry->clear();
    QTest::keyClicks(form.txtEntry, QStringLiteral("2.5"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2.5"));
    form.txtEntry->clear();
    QTest::keyClicks(form.txtEntry, QStringLiteral("2x5"));
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
    ASSERT_NE(ui::numberFieldOf(*form.txtEntry), nullptr);
    EXPECT_TRUE(ui::numberFieldOf(*form.txtEntry)->isMarked());
}

TEST_F(ReturnEntryTest, TheAmountPatternsOfTheForm)
{
    struct Case
    {
        double value;
        const char *pattern;
        const char *text;
    };
    const Case cases[] = {
        {0, "####.##", "."},          {12, "####.##", "12."},         {12.5, "####.##", "12.5"},
        {0, "####.00", ".00"},        {12.5, "####.00", "12.50"},     {25, "####.00", "25.00"},
        {0, "###0.00", "0.00"},       {1260, "###0.00", "1260.00"},   {1234.5, "###,###,##0.00", "1,234.50"},
        {800, "###,###,##0.00", "800.00"}, {3, "##########.##", "3."}, {1250.505, "##########.##", "1250.51"},
        {-150, "###,###,##0.00", "-150.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::formatNumber(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
}

TEST_F(ReturnEntryTest, DeleteRowAsksAndTheCloseAsksAboutUnsavedLines)
{
    frmReturn &form = withOmeprazole();
    enterQuantity(form, 1, QStringLiteral("1"));

    // An empty line: nothing to delete.
    form.flexMSEntry->setRow(5);
    form.cmdClearRow_Click();
    EXPECT_TRUE(script.messages().isEmpty());

    form.flexMSEntry->setRow(1);
    script.answer(ui::vbNo);
    form.cmdClearRow_Click();
    EXPECT_EQ(cell(form, 1, Code), QStringLiteral("PH-OMEP40"));

    // Closing with a typed line asks once, about the line; No keeps it.
    script.answer(ui::vbNo);
    form.cmdClose_Click();
    EXPECT_EQ(script.messages().mid(1), QStringList{QStringLiteral("You have unsaved entry.  Do you wish to exit?")});
    EXPECT_TRUE(ui::isLoaded<frmReturn>());

    script.clearShown();
    script.answer(ui::vbYes);
    form.cmdClearRow_Click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure to delete the item?")});
    EXPECT_TRUE(form.IsRowEmpty(1));
    EXPECT_EQ(form.lblPatInfo[6]->text(), QStringLiteral(" 0.00"));

    // Nothing typed: the window's own confirmation alone.
    script.clearShown();
    script.answer(ui::vbYes);
    form.cmdClose_Click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure to leave this window?")});
    EXPECT_FALSE(ui::isLoaded<frmReturn>());
}

// Every way out of a return entry asks once before a typed line goes; an
// untouched entry leaves at its X without a word, and at Close and Escape
// after the window's own confirmation.
TEST_F(ReturnEntryTest, EveryWayOutAsksOnceBeforeTypedLinesGo)
{
    testsupport::LeaveCase<frmReturn> entry{
        .open =
            [&](const std::function<void(frmReturn &)> &step) {
                step(open());
                testsupport::unloadBetweenCases<frmReturn>();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            },
        .type =
            [&](frmReturn &form) {
                picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
                enterItem(form, 1);
                enterQuantity(form, 1, QStringLiteral("1"));
                script.clearShown();
            },
        .typingKept = [](frmReturn &form) { return cell(form, 1, QtyReturned) == QLatin1String("1"); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
        .confirmation = QStringLiteral("Are you sure to leave this window?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmReturn>(
        script, entry,
        {testsupport::closeButton<frmReturn>([](frmReturn &form) { return form.cmdClose; }),
         testsupport::escapeIn<frmReturn>([](frmReturn &form) { return static_cast<QWidget *>(form.txtEntry); }),
         testsupport::windowX<frmReturn>()});
    // A quantity typed and not yet entered is typed work too.
    frmReturn &form = withOmeprazole();
    form.flexMSEntry->setRow(1);
    form.flexMSEntry->setCol(QtyReturned);
    QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
    script.clearShown();
    script.answer(ui::vbNo);
    QTest::keyClick(form.txtEntry, Qt::Key_Escape);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You have unsaved entry.  Do you wish to exit?")});
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
}

TEST_F(ReturnEntryTest, TheWorkspaceOpensTheFormForItsPatient)
{
    PatientInWork patient;
    patient.IdNum = kIdNum;
    script.onModal(QStringLiteral("frmReturn"), [](QDialog &dialog) {
        auto &form = static_cast<frmReturn &>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Post Returned Supplies"));
        EXPECT_EQ(form.patient().AdmissionNumber, QStringLiteral("2610424"));
        form.cmdClose->click();
    });
    script.answer(ui::vbYes);
    ShowReturnForm(patient, true);
    EXPECT_EQ(script.pending(), 0);
}

} // namespace

namespace {

TEST_F(ReturnEntryTest, ACodeWiderThanItsBoxShowsItsBeginningToBeTypedOver)
{
    frmReturn &form = withOmeprazole();
    form.flexMSEntry->setCol(QtyReturned);
    form.flexMSEntry->setCol(Code);
    const QString code = QStringLiteral("PH-OMEP40");
    ASSERT_TRUE(form.txtEntry->isVisible());
    ASSERT_GT(form.txtEntry->fontMetrics().horizontalAdvance(code), form.txtEntry->contentsRect().width() - 4);
    EXPECT_EQ(form.txtEntry->selectedText(), code);
    EXPECT_EQ(form.txtEntry->cursorPosition(), 0) << "the box would show \"H-OMEP40\"";
    script.answer(ui::vbYes);
    ui::unload<frmReturn>();
}

} // namespace
