// Revoking posted charges from Post Charges' list: the guards in order, the
// counter-entries of a medicine and of a service, the tank a revoke closes,
// and the marked lines revoked under one validation.

#include "ChargesFixture.h"

#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmSupervisorAccessCode.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Typed with the nurse's signature. The medicine test reads it back from the adjustment's Reason,
// whereas the supervised service test finds "Allowed" in RevokeReason instead.
const QString kReason = QStringLiteral("CHARGED TO THE WRONG PATIENT");

// Adds to the charges fixture the settings, sample rows and counting helpers that the revoke tests
// share. A test posts rows with posted(), queues the answers, revokes, and then compares messages
// and tables.
class ChargeRevokeTest : public ChargesTest
{
protected:
    // The settings are written before a test opens the form. A test that changes one after
    // posted() has to get it read again itself, as the guards test does with
    // LoadHospitalSettings().
    ChargeRevokeTest()
    {
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
        // Off by default, so a revoke needs no more than the nurse's signature. The tests that
        // want a supervisor turn it on themselves.
        hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
        setting(QStringLiteral("NurseAllowOpenCloseTank"), 1);
        setting(QStringLiteral("NurseOXTankItemCode"), QStringLiteral("OX-TANK"));
    }

    /// Posts the rows through Save, as the nurse 10457, in a form left open.
    frmCharge &posted(const QList<QStringList> &rows)
    {
        // Returns a reference to a form that stays open, because the tests go on to work in its
        // list of posted charges.
        frmCharge &form = openCharges();
        // Row 0 is left alone and one blank row stays below the entries: two charges give four
        // rows, of which 1 and 2 are filled.
        form.mshflexEntry->setRows(rows.size() + 2);
        for (int i = 0; i < rows.size(); ++i)
            fillRow(form, i + 1, rows[i]);
        // Answers are queued before the click, because the boxes open and must be answered while
        // Command1 is still being clicked.
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        // Saving a tank shows one more box, so an OK is queued for each tank row. Without it the
        // script would have no answer ready for that box.
        for (const QStringList &row : rows) {
            if (row[1] == QStringLiteral("OX-TANK"))
                script.answer(ui::vbOK);
        }
        form.Command1[0]->click();
        // Forgets the boxes of the posting, so that messages() later holds just what the revoke
        // showed.
        script.clearShown();
        return form;
    }
    // A medicine row for fillRow: quantity 2 at 12 makes 24, taken from location L01. The package
    // is the fifteenth field, so the five empty fields before it must stay to keep it in place.
    static QStringList stock(const QString &package = {})
    {
        return {"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01", "1150-PH", "12", {}, {}, {}, {}, {}, package};
    }
    // A service row has no location. Quantity and price are fixed at 1 and 160 whatever item is
    // passed, so every service posted here totals 160.
    static QStringList service(const QString &item = QStringLiteral("NS-NEB"), const QString &name = QStringLiteral("NEBULIZATION"))
    {
        return {"NS", item, name, "1", "160", "160", "", "1150-NS", "160"};
    }
    // The item code has to equal the NurseOXTankItemCode setting made in the constructor, and
    // posted() compares with the same text to queue the tank's extra OK.
    static QStringList tank() { return {"OX", "OX-TANK", "OXYGEN TANK", "1", "1450", "1450", "", "1150-OX", "1450"}; }

    // Gives the grid row of the first line of the item that is a charge and not a reversal, or -1
    // when there is none. Reversals are told apart by the minus sign of their quantity in column
    // 4.
    static int line(frmCharge &form, const QString &item)
    {
        const QStringList items = column(*form.mshflexList, 2);
        for (int i = 0; i < items.size(); ++i) {
            // The column's values start at index 0 and the grid's lines at row 1, so the item at
            // index 1 is looked up, and returned, as row 2.
            if (items[i] == item && !form.mshflexList->TextMatrix(i + 1, 4).startsWith(u'-'))
                return i + 1;
        }
        return -1;
    }
    // Sums the traces a revoke can leave for the patient in four tables, so one number shows
    // whether anything was written. A revoked medicine adds at least two: its stock card line of
    // type D and its adjustment. Tests compare it with a count taken earlier, or with 0 where
    // nothing has been revoked.
    int reversals()
    {
        return db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND Amount < 0"), {kPatient})
               + db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("IDNum = ? AND TransactionType = 'D'"), {kPatient})
               + db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RecordStatus = 'R'"), {kPatient});
    }
    // Asks the procedure for what remains charged for an item on slip C410001N, the number the
    // first posting of a test gets. A full revoke brings it to 0: 160 charged and -160 countered.
    double total(const QString &item, const QString &department)
    {
        const db::Recordset rows = db.connection().callProcedure(QStringLiteral("STATION..sp_VerifyNurse_Charges"),
                                                                 {kPatient, item, QStringLiteral("C410001N"), department});
        // No row gives -1 and not 0, so a charge that was not found cannot pass for one that was
        // revoked.
        return rows.eof() ? -1 : rows.field(QStringLiteral("Amount")).toDouble();
    }
    /// A double-click on the listed line of `item`.
    void revoke(frmCharge &form, const QString &item)
    {
        // The signal carries no row, so the line has to be made current first. The answers must be
        // queued before this call, since the whole revoke runs inside the emit.
        form.mshflexList->setRow(line(form, item));
        emit form.mshflexList->DblClick();
    }
};

// Runs one refusal at a time and compares the complete list of messages, so a guard that speaks
// too early, or a second one that speaks as well, fails the case. The first four refuse before the
// question is asked, the last four after it.
TEST_F(ChargeRevokeTest, TheGuardsRefuseInOrderAndWriteNothing)
{
    const QString question = QStringLiteral("Are you sure you want to revoke NEBULIZATION?");
    // arrange changes the database once the charges are posted and may be empty; answers queues
    // the replies for the boxes the case should meet, in the order they open.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString item;
        std::function<void()> answers;
        QStringList messages;
    };
    const QList<Case> cases{
        {"a closed account",
         [this] {
             // The account is closed after the posting, so the charge exists and it is the revoke
             // that meets the closed account.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 11:00:00' WHERE IDNum = ?"), {kPatient});
         },
         QStringLiteral("NS-NEB"), [this] { script.answer(ui::vbOK); },
         {QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please "
                         "notify the Billing staff immediately for further instructions.")}},
        {"a package item where those stay", [this] { setting(QStringLiteral("NoPackageItemExclude"), 1); },
         QStringLiteral("PH-AMOX500"), [this] { script.answer(ui::vbOK); },
         {QStringLiteral("Sorry, you are not allowed to revoke package items.")}},
        {"an already revoked package at MORVA",
         [this] {
             // This changes the amounts of card lines already there and adds none of type D, so
             // the count from reversals() is not disturbed by the arrangement.
             hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("MORVA"));
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Amount = 0 WHERE RefNum = 'C410001N'"));
         },
         QStringLiteral("PH-AMOX500"), [this] { script.answer(ui::vbOK); },
         {QStringLiteral("Sorry, this package is already revoked.")}},
        {"a total already zero",
         [this] {
             // A counter-line of -160 against the posted 160 leaves 0, which is what the guard
             // looks for. It is written before the count is taken, so it is not mistaken for
             // something the revoke wrote.
             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                       QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C410001N")}, {QStringLiteral("IDNum"), kPatient},
                                   {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")},
                                   {QStringLiteral("Quantity"), 1}, {QStringLiteral("Amount"), -160.0},
                                   {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 23:00:00")}});
         },
         QStringLiteral("NS-NEB"), [this] { script.answer(ui::vbOK); },
         {QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0).")}},
        {"No to the question", {}, QStringLiteral("NS-NEB"), [this] { script.answer(ui::vbNo); }, {question}},
        {"the validation abandoned", {}, QStringLiteral("NS-NEB"),
         [this] {
             // Yes to the question opens the validation, the empty nurse leaves it unsigned, and
             // No to the box that follows ends the revoke.
             script.answer(ui::vbYes);
             validateAs(QString());
             script.answer(ui::vbNo);
         },
         {question, QStringLiteral("Selected charges will not be revoked. \r\nAre you sure you want to revoke this charge?")}},
        {"a nurse without right 22", {}, QStringLiteral("NS-NEB"),
         [this] {
             // 10457 may post charges but not revoke them. The signature itself is accepted, so
             // the refusal comes after it; 10019, who signs elsewhere, holds the right.
             script.answer(ui::vbYes);
             validateAs(QStringLiteral("10457"), kReason);
             script.answer(ui::vbOK);
         },
         {question, QStringLiteral("Sorry, you don't have access right to revoke charges.")}},
        {"no supervisor's approval", [this] { hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1); },
         QStringLiteral("NS-NEB"),
         [this] {
             // The nurse is allowed to revoke, so the supervisor's dialog opens. Closing it gives
             // no approval, and No to the next box lets the revoke go.
             script.answer(ui::vbYes);
             validateAs(QStringLiteral("10019"), kReason);
             script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &dialog) { dialog.close(); });
             script.answer(ui::vbNo);
         },
         {question, QStringLiteral("Selected charge(s) were not revoked. \r\nAre you sure you want to revoke this charge?")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back the posting and the arrangement when the round ends. Two of the cases name
        // slip C410001N outright, so each round has to start from the same data to be given that
        // number.
        testsupport::UndoTransaction undo(db.connection());
        frmCharge &form = posted({stock(QStringLiteral("PKG-APPY")), service()});
        if (c.arrange)
            c.arrange();
        // The hospital's settings were loaded before arrange changed them, so they are read again,
        // and the list after them, before the revoke is tried.
        modStart::LoadHospitalSettings();
        form.ListPostedCharges();
        // Counted after arrange, because the case with the zero total already has one negative
        // bill line. There the count is 1 both before and after.
        const int before = reversals();
        c.answers();
        revoke(form, c.item);
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(reversals(), before);
        testsupport::unloadBetweenCases<frmCharge>();
        // Qt deletes such objects when control returns to an event loop, which does not happen
        // inside this loop. Sending the events here removes the old form before the charges are
        // undone and the next form is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

// Drives the list with real key presses, first where Enter asks about a single line, then where it
// sets and clears a mark.
TEST_F(ChargeRevokeTest, EnterOnAPostedChargeDoesWhatADoubleClickDoes)
{
    frmCharge &form = posted({stock(), service()});
    ui::FlexGrid &list = *form.mshflexList;
    // The nurse goes down the list with the arrow keys to the nebulization.
    list.setFocus();
    list.setRow(1);
    // Real Down presses are needed, because Enter acts on a line chosen with the keys or the mouse
    // and not on one that merely stands current. line() is asked again on each turn.
    while (list.Row() < line(form, QStringLiteral("NS-NEB")))
        QTest::keyClick(list.view(), Qt::Key_Down);
    // No keeps the nebulization charged, so the same line can be used again in the second half.
    script.answer(ui::vbNo);
    QTest::keyClick(list.view(), Qt::Key_Return);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to revoke NEBULIZATION?")});
    EXPECT_EQ(reversals(), 0);

    // Where lines are revoked by their marks, Enter marks the line and
    // Enter again unmarks it.
    setting(QStringLiteral("MultiCancel"), 1);
    // The form is already open with the old value, so the parameters are loaded again, and then
    // the list is read to go by marks.
    modStart::Parameters().LoadParameters();
    form.ListPostedCharges();
    script.clearShown();
    list.setFocus();
    list.setRow(1);
    while (list.Row() < line(form, QStringLiteral("NS-NEB")))
        QTest::keyClick(list.view(), Qt::Key_Down);
    QTest::keyClick(list.view(), Qt::Key_Return);
    // Column 0 holds the mark, a ticked box here and an empty one after the second Enter. Marking
    // asks nothing and writes nothing; the revoke itself is started from cmdOption.
    EXPECT_EQ(list.TextMatrix(line(form, QStringLiteral("NS-NEB")), 0), QStringLiteral("\u2611"));
    QTest::keyClick(list.view(), Qt::Key_Return);
    EXPECT_EQ(list.TextMatrix(line(form, QStringLiteral("NS-NEB")), 0), QStringLiteral("\u2610"));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(reversals(), 0);
}

// Tab from the quantity box keeps the keyboard in the entry, the typed
// quantity with it. Return on the list of charges entered acts only on a
// line the nurse chose (a click on it, or the arrow keys): on the list as it
// was read (the first line standing current) it asks nothing and revokes
// nothing; a line clicked is asked about.
TEST_F(ChargeRevokeTest, TabStaysInTheEntryAndReturnOnTheListNeedsAChosenLine)
{
    frmCharge &form = posted({stock(), service()});
    ui::FlexGrid &list = *form.mshflexList;
    form.activateWindow();
    // Qt reports a focus widget just for an active window, so without this wait the focus checks
    // below could fail for a reason that has nothing to do with Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.mshflexEntry->setRows(3);
    fillRow(form, 1, service());
    form.mshflexEntry->setRow(1);
    // Moving to the quantity cell brings up the edit box over it, which the assertion after it
    // confirms before any key is sent.
    form.mshflexEntry->setCol(frmCharge::colQuantity);
    ASSERT_TRUE(form.txtEntry->isVisible());
    form.txtEntry->setFocus();
    // The row was filled with quantity 1. With the text selected, the typed 3 replaces it and does
    // not make 13.
    form.txtEntry->selectAll();
    QTest::keyClicks(form.txtEntry, QStringLiteral("3"));
    QTest::keyClick(form.txtEntry, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.txtEntry);
    EXPECT_EQ(form.txtEntry->text(), QStringLiteral("3"));
    // Shift+Tab is checked as well, since Qt would otherwise move the focus to the widget before
    // this one.
    QTest::keyClick(form.txtEntry, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), form.txtEntry);

    // The list reached without a choice: its first line stands current.
    form.ListPostedCharges();
    list.setFocus();
    // Makes sure a real line is current. On an empty list the silence after Enter would show
    // nothing.
    ASSERT_GE(list.Row(), 1);
    QTest::keyClick(list.view(), Qt::Key_Return);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(reversals(), 0);

    const int neb = line(form, QStringLiteral("NS-NEB"));
    script.answer(ui::vbNo);
    // The click goes to the widget that takes the mouse for this row, at a point inside its cell,
    // so the line is chosen as a nurse would choose it. The same Enter that was silent above now
    // asks.
    QTest::mouseClick(list.inputWidget(neb), Qt::LeftButton, Qt::NoModifier, list.cellPoint(neb, 2));
    QTest::keyClick(list.view(), Qt::Key_Return);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to revoke NEBULIZATION?")});
    EXPECT_EQ(reversals(), 0);
    testsupport::closeUnasked(form);
}

TEST_F(ChargeRevokeTest, AMedicineGoesBackOnTheShelfWithItsAdjustment)
{
    // Taken before the posting, so the test can follow the stock through the charge (2 fewer) and
    // back to the same figure after the revoke.
    const int onHand = modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500"));
    frmCharge &form = posted({stock(QStringLiteral("PKG-APPY")), service()});
    ASSERT_EQ(modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500")), onHand - 2);
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10019"), kReason);
    revoke(form, QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to revoke AMOXICILLIN 500 MG CAPSULE?")});

    const db::Recordset back = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("RefNum = 'C410001N' AND TransactionType = 'D'"));
    ASSERT_EQ(back.recordCount(), 1);
    // The card's counter-entry has a positive quantity, since 2 capsules come back, and a negative
    // amount, since 24 is taken off the charge. The adjustment below has both negative, -2 and
    // -24.
    EXPECT_DOUBLE_EQ(back.field(QStringLiteral("Quantity")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(back.field(QStringLiteral("Amount")).toDouble(), -24);
    EXPECT_EQ(back.text(QStringLiteral("UserID")), QStringLiteral("10019"));
    EXPECT_EQ(back.text(QStringLiteral("LocationID")), QStringLiteral("L01"));
    // The package has to follow the medicine into the counter-entry, so that the return belongs to
    // the same package as the charge.
    EXPECT_EQ(back.text(QStringLiteral("PackageID")), QStringLiteral("PKG-APPY"));
    EXPECT_EQ(modStart::GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-AMOX500")), onHand);

    const db::Recordset adjustment = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ?"), {kPatient});
    ASSERT_EQ(adjustment.recordCount(), 1);
    EXPECT_EQ(adjustment.text(QStringLiteral("RevenueID")), QStringLiteral("PH"));
    EXPECT_EQ(adjustment.text(QStringLiteral("ItemID")), QStringLiteral("PH-AMOX500"));
    EXPECT_DOUBLE_EQ(adjustment.field(QStringLiteral("Amount")).toDouble(), -24);
    EXPECT_DOUBLE_EQ(adjustment.field(QStringLiteral("Quantity")).toDouble(), -2);
    EXPECT_EQ(adjustment.text(QStringLiteral("RequestNum")), QStringLiteral("C410001N"));
    EXPECT_EQ(adjustment.text(QStringLiteral("Reason")), kReason);
    // The supervisor switch is off in this fixture, so the adjustment carries the nurse's reason
    // but no supervisor.
    EXPECT_EQ(adjustment.text(QStringLiteral("SupervisorID")), QString());

    // A medicine is reversed on the stock card and not by a negative bill line, yet its total
    // still comes to 0.
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND Amount < 0"), {kPatient}), 0);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("PH-AMOX500"), QStringLiteral("PH")), 0);
    // The list shows the reversal in red.
    const int reversal = column(*form.mshflexList, 4).indexOf(QStringLiteral("-2")) + 1;
    ASSERT_GT(reversal, 0);
    EXPECT_EQ(form.mshflexList->CellForeColor(reversal, 2), QColor(Qt::red));
}

// The switch is turned on before the posting, so both revokes pass through question, signature and
// approval. The service is then followed through the bill and the log book, and the tank through
// its own table.
TEST_F(ChargeRevokeTest, AServiceIsCancelledAndATankClosedWithTheSupervisorsApproval)
{
    hospitalInfo(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
    frmCharge &form = posted({service(), tank()});
    for (const QString &item : {QStringLiteral("NS-NEB"), QStringLiteral("OX-TANK")}) {
        SCOPED_TRACE(item.toStdString());
        // Queued anew for each item, because neither the nurse's signature nor the supervisor's
        // approval carries over from one double-click to the next.
        script.answer(ui::vbYes);
        validateAs(QStringLiteral("10019"), kReason);
        approveAsSupervisor();
        revoke(form, item);
    }
    const db::Recordset counter = db.rows(QStringLiteral("BILLING..tbBillDailyBill"),
                                          QStringLiteral("IDNum = ? AND ItemID = 'NS-NEB' AND Amount < 0"), {kPatient});
    ASSERT_EQ(counter.recordCount(), 1);
    EXPECT_DOUBLE_EQ(counter.field(QStringLiteral("Quantity")).toDouble(), -1);
    EXPECT_DOUBLE_EQ(counter.field(QStringLiteral("Amount")).toDouble(), -160);
    EXPECT_EQ(counter.text(QStringLiteral("RefNum")), QStringLiteral("C410001N"));
    // The charge was posted under 1150-NS; the counter-line goes to the same code with -CR added.
    EXPECT_EQ(counter.text(QStringLiteral("ARCode")), QStringLiteral("1150-NS-CR"));
    EXPECT_EQ(counter.text(QStringLiteral("UserID")), QStringLiteral("10019"));
    const db::Recordset logged = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ReferenceNum = 'C410001N' AND ItemID = 'NS-NEB'"));
    // One row means that the log book line of the charge was changed to R in place, and no second
    // line was added for the revoke.
    ASSERT_EQ(logged.recordCount(), 1);
    EXPECT_EQ(logged.text(QStringLiteral("RecordStatus")), QStringLiteral("R"));
    EXPECT_EQ(logged.text(QStringLiteral("RevokeBy")), QStringLiteral("10019"));
    EXPECT_EQ(logged.text(QStringLiteral("RevokeSupervisorID")), QStringLiteral("10005"));
    // With a supervisor's approval the log book keeps the approval's own reason, not the kReason
    // the nurse gave.
    EXPECT_EQ(logged.text(QStringLiteral("RevokeReason")), QStringLiteral("Allowed"));
    // The counterpart of the medicine test: a service or a tank puts no return on the stock card.
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("TransactionType = 'D'")), 0);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-NEB"), QStringLiteral("NS")), 0);

    const db::Recordset closed = db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C410001N'"));
    ASSERT_EQ(closed.recordCount(), 1);
    EXPECT_EQ(closed.field(QStringLiteral("Status")).toInt(), 0);
    EXPECT_EQ(closed.text(QStringLiteral("CloseBy")), QStringLiteral("10019"));
    EXPECT_FALSE(closed.field(QStringLiteral("ClosingTime")).isNull());
}

// Shows that each marked line is saved on its own: a failure takes back its own line, keeps those
// before it and stops those after it. One signature and no question cover the whole batch.
TEST_F(ChargeRevokeTest, MarkedLinesAreRevokedEachWholeOrNotAtAllAndAFailedLineStopsTheRest)
{
    setting(QStringLiteral("MultiCancel"), 1);
    // The rule against revoking package items is on, but these rows belong to no package, so it
    // must not hold any of them back.
    setting(QStringLiteral("NoPackageItemExclude"), 1);
    frmCharge &form = posted({stock(), service(), service(QStringLiteral("NS-IVINS"), QStringLiteral("IV INSERTION")), tank()});
    ui::FlexGrid &list = *form.mshflexList;

    // Nothing marked.
    script.answer(ui::vbOK);
    // Index 1 is the revoke button; index 0 reprints a slip.
    form.cmdOption_Click(1);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select items to revoke.")});
    script.clearShown();

    // Four lines marked; the nebulization's log-book line, the second,
    // cannot be written: its bill line is taken back with it, the line
    // before it stays revoked and the two after it are not written.
    const QStringList marked = {QStringLiteral("PH-AMOX500"), QStringLiteral("NS-NEB"), QStringLiteral("NS-IVINS"),
                                QStringLiteral("OX-TANK")};
    // What is expected below depends on which lines come before and after the nebulization, so the
    // order is proved first and a change of sorting is reported as such.
    for (int i = 1; i < marked.size(); ++i)
        ASSERT_LT(line(form, marked[i - 1]), line(form, marked[i])) << "the list's order";
    // In SQLite, RAISE(ABORT) undoes the failing statement and leaves the transaction open. The
    // bill line written before it therefore disappears only if the revoke rolls its own save back.
    db.connection().runNative(QStringLiteral("CREATE TRIGGER fail_update BEFORE UPDATE ON \"STATION.tbNurseLogBook\" "
                                             "WHEN NEW.ItemID = 'NS-NEB' BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    // The marks are set straight in column 0. Each row is looked up by item and not by number, so
    // the loop does not depend on where the lines stand.
    for (const QString &item : marked)
        list.setTextMatrix(line(form, item), 0, QStringLiteral("\u2611"));
    // One signature is queued for four lines. A second request for one would find nothing
    // prepared.
    validateAs(QStringLiteral("10019"), kReason);
    script.answer(ui::vbOK);
    form.cmdOption_Click(1);
    ASSERT_EQ(script.messages().size(), 1);
    const QString told = script.messages()[0];
    EXPECT_TRUE(told.startsWith(QStringLiteral("NEBULIZATION (NS-NEB) was not revoked: "))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("the disk is full"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("The marked charges after it were not revoked."))) << told.toStdString();

    EXPECT_DOUBLE_EQ(total(QStringLiteral("PH-AMOX500"), QStringLiteral("PH")), 0);
    // The one adjustment is the medicine's, which shows that its revoke was kept when the next
    // line failed.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("IDNum = ?"), {kPatient}), 1);
    // Still the full 160: the failed line has neither its counter-line nor a changed total.
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-NEB"), QStringLiteral("NS")), 160);
    EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'NS-NEB' AND Amount < 0")), 0);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-IVINS"), QStringLiteral("NS")), 160);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("OX-TANK"), QStringLiteral("OX")), 1450);
    // The tank after the failed line is still open.
    const db::Recordset open = db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C410001N'"));
    EXPECT_EQ(open.field(QStringLiteral("Status")).toInt(), 1);
    EXPECT_TRUE(open.field(QStringLiteral("ClosingTime")).isNull());
    // The list was rebuilt: the one reversal line, every mark cleared.
    EXPECT_EQ(column(list, 4).filter(QRegularExpression(QStringLiteral("^-"))).size(), 1);
    EXPECT_FALSE(column(list, 0).contains(QStringLiteral("\u2611")));

    // Marked again without the fault, the lines left are revoked, the tank
    // closed with its time as a single revoke closes it.
    db.connection().runNative(QStringLiteral("DROP TRIGGER fail_update"));
    // The medicine is left out, as its total is already 0. The others are found through line(),
    // because the list was read again and rows may have moved.
    for (const QString &item : {QStringLiteral("NS-NEB"), QStringLiteral("NS-IVINS"), QStringLiteral("OX-TANK")})
        list.setTextMatrix(line(form, item), 0, QStringLiteral("\u2611"));
    script.clearShown();
    // The earlier signature was spent on the failed batch, so a new one is needed. No OK is
    // queued, since a batch that succeeds shows no box.
    validateAs(QStringLiteral("10019"), kReason);
    form.cmdOption_Click(1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-NEB"), QStringLiteral("NS")), 0);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-IVINS"), QStringLiteral("NS")), 0);
    const db::Recordset closed = db.rows(QStringLiteral("STATION..tbOpenClosetank"), QStringLiteral("Refnum = 'C410001N'"));
    EXPECT_EQ(closed.field(QStringLiteral("Status")).toInt(), 0);
    EXPECT_FALSE(closed.field(QStringLiteral("ClosingTime")).isNull());
}

// A line revoked meanwhile (at another station, or by a revoke whose list
// could not be read again) while the nurse answers: the revoke reads the
// total again inside its save, tells her in words and writes nothing.
TEST_F(ChargeRevokeTest, ALineRevokedMeanwhileIsToldInWordsAndWritesNothing)
{
    frmCharge &form = posted({stock()});
    const int before = reversals();
    ui::DialogScript nurse;
    // Runs while the question is on the screen, after the guards have passed the charge. The
    // counter-line of -24 against 24 brings the total to 0 before Yes is returned, so just a check
    // made later, inside the save, can notice it. Other boxes get 0, meaning no answer from here.
    nurse.answerAsNurse({[this](const ui::ShownDialog &box) {
                             if (!box.text.startsWith(QLatin1String("Are you sure you want to revoke")))
                                 return 0;
                             db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                                       QVariantMap{{"RefNum", "C410001N"}, {"IDNum", kPatient}, {"RevenueID", "PH"},
                                                   {"ItemID", "PH-AMOX500"}, {"Quantity", -2}, {"Amount", -24.0}});
                             return int(ui::vbYes);
                         },
                         signsRevoke(kReason)});
    revoke(form, QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(nurse.messages(), (QStringList{QStringLiteral("Are you sure you want to revoke AMOXICILLIN 500 MG CAPSULE?"),
                                             QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0).")}));
    // Only the counter-line written meanwhile.
    EXPECT_EQ(reversals(), before + 1);
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("TransactionType = 'D'")), 0);
}

// A medicine revoked from the list while the database fails under the
// revoke: told as it ended, the medicine back on the shelf once; a second
// click on the line a list not read again still shows writes nothing more.
TEST_F(ChargeRevokeTest, EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce)
{
    frmCharge &form = posted({stock()});
    int rows = 0;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Posted charge revoked");
    kind.fill = [&] {
        // The medicine charged again: the revokes before stand apart under
        // a slip of their own.
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET RefNum = 'REVOKED' WHERE IDNum = ? AND TransactionType = 'D'"),
                {kPatient});
        form.ListPostedCharges();
        form.mshflexList->setRow(line(form, QStringLiteral("PH-AMOX500")));
        // Kept for typingKept, which compares the list after the failure with this count.
        rows = form.mshflexList->Rows();
    };
    // The list is read again whenever a box over it closes: the nurse
    // finds her line again and double-clicks it.
    kind.clickSave = [&] {
        // The line is looked up again at each click, because a list read in between may have put
        // it on another row.
        form.mshflexList->setRow(line(form, QStringLiteral("PH-AMOX500")));
        emit form.mshflexList->DblClick();
    };
    kind.answer = [](const ui::ShownDialog &box) {
        // Yes goes to the revoke's question alone; 0 leaves other boxes, such as those telling of
        // the fault, without an answer from here.
        return box.text.startsWith(QLatin1String("Are you sure you want to revoke")) ? int(ui::vbYes) : 0;
    };
    kind.form = signsRevoke(kReason);
    // Counts over all four tables, so a revoke saved in part or saved twice shows up in the
    // number.
    kind.written = [this] { return reversals(); };
    kind.typingKept = [&] {
        // A revoke read back adds its counter-line to the list.
        return line(form, QStringLiteral("PH-AMOX500")) >= 1 && form.mshflexList->Rows() == rows;
    };
    // At MORVA the nurse logged in must hold the right to revoke packages:
    // her rights are read after the signature, on the revoke's path.
    kind.extraChecksOn = [this] {
        hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("MORVA"));
        modStart::LoadHospitalSettings();
        // The assertion is inside a lambda returning nothing, which GoogleTest requires of ASSERT
        // macros; a failed login leaves this lambda and not the whole test.
        ASSERT_TRUE(logIn(QStringLiteral("10019"), QStringLiteral("260418")));
        // Deleted before the insert, so the nurse is left with exactly the rights given here and
        // not with a second row beside her old ones.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '10019'"));
        db.insert(QStringLiteral("STATION..tbNurseUserRights"),
                  QVariantMap{{QStringLiteral("EmployeeID"), QStringLiteral("10019")},
                              {QStringLiteral("EmployeeRights"), QStringLiteral("|22|38")}});
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Marked lines revoked while the database does not answer: told once in the
// words every window gives a busy database, never re-worded as a line "not
// revoked: <those words>"; nothing is written, the list is read again, and
// the same lines marked again are revoked.
TEST_F(ChargeRevokeTest, MarkedLinesTheDatabaseDoesNotAnswerAreToldInItsOwnWords)
{
    setting(QStringLiteral("MultiCancel"), 1);
    setting(QStringLiteral("NoPackageItemExclude"), 1);
    frmCharge &form = posted({stock(), service()});
    ui::FlexGrid &list = *form.mshflexList;
    const QStringList marked = {QStringLiteral("PH-AMOX500"), QStringLiteral("NS-NEB")};
    const int before = reversals();
    for (const QString &item : marked)
        list.setTextMatrix(line(form, item), 0, QStringLiteral("\u2611"));
    validateAs(QStringLiteral("10019"), kReason);
    // One OK for two marked lines: a message for each line would be a second box, and the size
    // check below would fail.
    script.answer(ui::vbOK);
    {
        // The first INSERT of the batch meets a lock timeout. The braces end the fault before the
        // second attempt, which has to run against a database that answers.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("INSERT"), db::FaultKind::LockTimeout);
        form.cmdOption_Click(1);
        // Proves that the fault was really met, and once, so the checks after it do not pass on a
        // batch that stopped for another reason.
        EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
    }
    ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The database is busy"))) << script.messages()[0].toStdString();
    EXPECT_TRUE(script.messages()[0].endsWith(QLatin1String("Please notify your IT department."))) << "not the boundary's words";
    // The first marked line was the one that failed, so unlike the batch with the failed log book
    // line, there is nothing before it to keep.
    EXPECT_EQ(reversals(), before);
    EXPECT_FALSE(column(list, 0).contains(QStringLiteral("\u2611")));

    script.clearShown();
    for (const QString &item : marked)
        list.setTextMatrix(line(form, item), 0, QStringLiteral("\u2611"));
    validateAs(QStringLiteral("10019"), kReason);
    form.cmdOption_Click(1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(total(QStringLiteral("PH-AMOX500"), QStringLiteral("PH")), 0);
    EXPECT_DOUBLE_EQ(total(QStringLiteral("NS-NEB"), QStringLiteral("NS")), 0);
}

} // namespace

// The list of charges entered is read again after a save (or a revoke, or
// her return to the window) while she has a line chosen: the line she
// chose stays chosen wherever it now stands, and Enter asks about it; her
// line gone from the answer, none is chosen and Enter and Reprint do nothing.
TEST_F(ChargeRevokeTest, TheListReadAgainKeepsTheLineSheChoseOrChoosesNone)
{
    // What happens to the data between the nurse's choice and the next reading of the list.
    enum class Change { Same, LineAdded, HersGone };
    const struct
    {
        const char *name;
        Change change;
    } cases[] = {{"the same lines", Change::Same}, {"a line added", Change::LineAdded}, {"her line gone", Change::HersGone}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmCharge &form = posted({stock(), service()});
        ui::FlexGrid &list = *form.mshflexList;
        const int neb = line(form, QStringLiteral("NS-NEB"));
        ASSERT_GT(neb, 0);
        // Column 6 is the slip number. Charges of earlier rounds stay in the database here, so the
        // item code alone may fit several lines, and item and slip together say which one was
        // chosen.
        const QString slip = list.TextMatrix(neb, 6);
        QTest::mouseClick(list.inputWidget(neb), Qt::LeftButton, Qt::NoModifier, list.cellPoint(neb, 2));
        // Confirms that the click made a choice. Otherwise the -1 expected when her line is gone
        // could have been there from the start.
        ASSERT_EQ(list.chosenRow(), neb);
        if (c.change == Change::LineAdded)
            db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                      QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("C001N")},
                                  {QStringLiteral("IDNum"), kPatient},
                                  {QStringLiteral("RevenueID"), QStringLiteral("NS")},
                                  {QStringLiteral("ItemID"), QStringLiteral("NS-DRESS")},
                                  {QStringLiteral("Quantity"), 1},
                                  {QStringLiteral("Amount"), 450},
                                  {QStringLiteral("TransDate"), QStringLiteral("2026-12-01 07:00:00")},
                                  {QStringLiteral("UserID"), QStringLiteral("10457")}});
        if (c.change == Change::HersGone)
            db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = 'NS-NEB'"), {kPatient});
        form.ListPostedCharges();
        list.setFocus();
        if (c.change == Change::HersGone) {
            EXPECT_EQ(list.chosenRow(), -1);
            QTest::keyClick(list.view(), Qt::Key_Return);
            // Reprint, as a click that landed with the reading, prints no
            // other line's slip.
            const bool printsSlips = std::exchange(modStart::IsPrintChargeSlip, true);
            form.cmdOption_Click(0);
            modStart::IsPrintChargeSlip = printsSlips;
            EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        } else {
            // The row is taken from chosenRow() and not from neb, since an added line may have
            // moved hers.
            ASSERT_GT(list.chosenRow(), 0);
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), 2), QStringLiteral("NS-NEB"));
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), 6), slip);
            script.answer(ui::vbNo);
            QTest::keyClick(list.view(), Qt::Key_Return);
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to revoke NEBULIZATION?")});
        }
        // Holds in all three rounds: the question is answered No, or Enter and Reprint find no
        // line to act on.
        EXPECT_EQ(reversals(), 0);
        // The form is closed and its pending deletion carried out, so the next round opens a fresh
        // one with no choice left over. The charges themselves are not undone here.
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}
