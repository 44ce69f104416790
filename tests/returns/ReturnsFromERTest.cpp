// Returns from the emergency-room account (its captions and locations, the
// issued-item pickers, the post at the emergency room's own stock and at
// the pharmacy), the pending return requests and their revocation, the
// credit-memo remarks, and the drug component's side of a return.

#include "returns/ReturnsFixture.h"

#include "platform/db/Connection.h"
#include "returns/IssuedItemPicker.h"
#include "returns/frmIssuedMeds.h"
#include "returns/frmIssuedMedsByDrugs.h"
#include "returns/frmPendingReturnedItems.h"
#include "support/SaveFaults.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnER.h"
#include "returns/frmReturnLocation.h"
#include "startup/frmCMRemarks.h"
#include "support/CellLeaveWays.h"

#include <QTest>

namespace {

using namespace returnLines;
using issuedPicker::column;

// Admission 2610447 came from the emergency-room visit 2600878B, which was
// issued PH-PARA5 8 and PH-OMEP40 2 from the emergency room's stock ("114",
// slip ER0114009) and PH-CEFT1G 2 from the pharmacy ("20", PH0020088).
const QString kAdmittedFromER = QStringLiteral("2610447");
const QString kERAccount = QStringLiteral("2600878B");

// Fixture for returns taken from the emergency-room account. openER() brings up the return window
// directly, and picksByItem() queues the picks its item picker will make, so a test queues the
// pick first and then calls enterItem(), which opens the picker.
class ReturnsFromERTest : public ReturnsTest
{
protected:
    // Opens the window without going through the ward form or the chooser. The four properties are
    // set before show(), so the window has its account, location and mode when it comes up. Mode 1
    // posts a return and mode 2 adjusts a posted one, as the captions in the first test tell them
    // apart.
    frmReturnER &openER(const QString &location, bool supplies = false, qint16 mode = 1)
    {
        auto &form = ui::form<frmReturnER>();
        form.isCSRMode = supplies;
        form.PatientID = kERAccount;
        form.ReturnOrAdjustment = mode;
        form.LocationID = location;
        form.show();
        return form;
    }

    /// The next by-item picker picks `item` on `slip`.
    void picksByItem(const QString &item, const QString &slip)
    {
        // The handler runs later, when the picker opens, so item and slip are captured by value;
        // references to the parameters would be dead by then. The item row is set before the slips
        // are searched, because the slips are to be read with that item chosen. A name that is not
        // found leaves the grid's row as it was, and OK is still clicked, so a misspelt item or
        // slip shows up as a wrong pick in the test's later checks.
        script.onModal(QStringLiteral("frmIssuedMedsByDrugs"), [item, slip](QDialog &dialog) {
            auto &picker = static_cast<frmIssuedMedsByDrugs &>(dialog);
            // Row 0 holds the headings, so the search starts at row 1.
            for (int row = 1; row < picker.flexMSHIssuedMeds->Rows(); ++row) {
                if (picker.flexMSHIssuedMeds->TextMatrix(row, column(1)) == item)
                    picker.flexMSHIssuedMeds->setRow(row);
            }
            for (int row = 1; row < picker.flexMSHCSlip->Rows(); ++row) {
                if (picker.flexMSHCSlip->TextMatrix(row, column(0)) == slip)
                    picker.flexMSHCSlip->setRow(row);
            }
            picker.cmdOK->click();
        });
    }
};

TEST_F(ReturnsFromERTest, CaptionsAndLocationsByOpenerAndMode)
{
    struct Case
    {
        int opener; // 0 the ward form's button, 1 and 3 the chooser's buttons
        bool supplies;
        qint16 mode;
        QString location, caption;
    };
    // Location and caption depend on the opener, the supplies flag and the mode together. Supplies
    // go to "21" from the ward form or from the chooser's button 1, but to "22" from its button 3;
    // medicines go to "20" or "114" in the same way. Mode 2 changes the caption and leaves the
    // location alone: button 3 with supplies gives "22" in both modes.
    const Case cases[] = {
        {0, false, 1, "20", "Post Returned Medicines to Pharmacy Dispensing (from ER)"},
        {0, true, 1, "21", "Post Returned Supplies to CSR Dispensing (from ER)"},
        {0, false, 2, "20", "Adjust Posted Medicines(EMERGENCY ROOM)"},
        {1, true, 1, "21", "Post Returned Supplies to CSR Dispensing (from ER)"},
        {3, false, 1, "114", "Post Returned ER Medicines"},
        {3, true, 1, "22", "Post Returned ER Supplies"},
        {3, true, 2, "22", "Adjust Posted Supplies(EMERGENCY ROOM)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QString location, caption, account, opd;
        // The values are copied out while the dialog is open and compared after it has closed,
        // since the dialog may be gone by then. Capturing by reference works here because the
        // handler runs inside the same pass of the loop that owns the strings.
        script.onModal(QStringLiteral("frmReturnER"), [&](QDialog &dialog) {
            auto &er = static_cast<frmReturnER &>(dialog);
            location = er.LocationID;
            caption = er.windowTitle();
            account = er.PatientID;
            opd = er.Label1[9]->text();
            er.cmdClose->click();
        });
        script.answer(ui::vbYes);
        if (c.opener == 0) {
            auto &ward = ui::form<frmReturn>();
            ward.isCSRMode = c.supplies;
            // The ward form is given the admission, 2610447, while the chooser below is given the
            // emergency-room account itself. Both routes must end with 2600878B in the window, so
            // the ward's button has to find the account from the admission.
            ward.PatientID = kAdmittedFromER;
            ward.ReturnOrAdjustment = c.mode;
            ward.show();
            ward.cmdReturnER_Click();
            ui::unload<frmReturn>();
        } else {
            auto &chooser = ui::form<frmReturnLocation>();
            chooser.CSRMode = c.supplies;
            chooser.PatientID = kERAccount;
            chooser.ReturnOrAdjustment = c.mode;
            chooser.show();
            EXPECT_EQ(chooser.cmdRequest[1]->text(), c.supplies ? QStringLiteral("CSR Dispensing") : QStringLiteral("Pharmacy Dispensing"));
            EXPECT_EQ(chooser.cmdRequest[3]->text(), c.supplies ? QStringLiteral("ER Supplies") : QStringLiteral("ER Medicines"));
            chooser.cmdRequest[c.opener]->click();
            EXPECT_TRUE(ui::isLoaded<frmReturnLocation>()); // it stays for another location
            chooser.cmdRequest[2]->click();
        }
        // Qt destroys an object released with deleteLater() when its DeferredDelete event is
        // delivered, which normally waits for the event loop. Delivering those events by hand
        // clears away this case's windows before the next case asks for new ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(location, c.location);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(account, kERAccount);
        EXPECT_EQ(opd, QStringLiteral("&OPD No."));
    }
}

TEST_F(ReturnsFromERTest, AnAdmissionWithoutAnEmergencyRoomAccountIsTold)
{
    auto &ward = ui::form<frmReturn>();
    ward.PatientID = kIdNum;
    ward.show();
    // The answer is queued before the click, because the message comes up inside
    // cmdReturnER_Click() and must find its reply waiting.
    script.answer(ui::vbOK);
    ward.cmdReturnER_Click();
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Sorry, no ER account found. Please make sure ER account of patient is consolidated.")});
}

// Goes through three lines of one window: a pick by item that nets an earlier return, a pick
// within a slip already on the line, and a pick given up. No message may appear in any of them,
// which the last check confirms for the whole test.
TEST_F(ReturnsFromERTest, ThePickersListTheAccountAtTheLocationAndNetTheSlip)
{
    frmReturnER &form = openER(QStringLiteral("114"));
    EXPECT_EQ(form.lblPatInfo[9]->text(), QStringLiteral(" 2600878B"));
    // Part of the paracetamol has come back already.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "CM0000300"}, {"CreditMemoNum", "CM0000300"}, {"ChargeSlip", "ER0114009"},
                          {"ItemID", "PH-PARA5"}, {"LocationID", "114"}, {"IDNum", kERAccount}, {"Quantity", 3},
                          {"Amount", 16.5}, {"TransactionType", "C"}, {"TransDate", "2026-11-24 08:00:00"}});
    QStringList items;
    script.onModal(QStringLiteral("frmIssuedMedsByDrugs"), [&](QDialog &dialog) {
        auto &picker = static_cast<frmIssuedMedsByDrugs &>(dialog);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Issued Medicines by Drug Name"));
        // The full list is gathered here and compared after the dialog closes. PH-CEFT1G must be
        // missing from it, since the pharmacy issued that and the window was opened for "114".
        for (int row = 1; row < picker.flexMSHIssuedMeds->Rows(); ++row)
            items << picker.flexMSHIssuedMeds->TextMatrix(row, column(1));
        for (int row = 1; row < picker.flexMSHIssuedMeds->Rows(); ++row) {
            if (picker.flexMSHIssuedMeds->TextMatrix(row, column(1)) == QStringLiteral("PH-PARA5"))
                picker.flexMSHIssuedMeds->setRow(row);
        }
        EXPECT_EQ(picker.flexMSHCSlip->TextMatrix(1, column(0)), QStringLiteral("ER0114009"));
        // Three rows are the heading and two detail lines.
        EXPECT_EQ(picker.flexMSHDetails->Rows(), 3); // the issue and the return
        // The slip issued 8 and the inserted return brought back 3, so 5 remain. The amount is
        // netted too: 44.00 for the 8, less 16.50 for the 3, leaves 27.50.
        EXPECT_DOUBLE_EQ(picker.IssuedQty(), 5);
        EXPECT_DOUBLE_EQ(picker.IssuedAmount(), 27.5);
        picker.cmdOK->click();
    });
    enterItem(form, 1);
    // Only what the emergency room's own stock issued.
    EXPECT_EQ(items, (QStringList{QStringLiteral("PH-OMEP40"), QStringLiteral("PH-PARA5")}));
    EXPECT_EQ(cell(form, 1, ChargeSlip), QStringLiteral("ER0114009"));
    EXPECT_EQ(cell(form, 1, QtyIssued), QStringLiteral("5"));
    // The unit amount comes from the netted figures, 27.5 / 5 = 5.5, and equals the price of the
    // original issue because quantity and amount were reduced together.
    EXPECT_EQ(form.line(1).unitAmount, QStringLiteral("5.5"));

    // Within the line's slip: the single-slip picker.
    setField(form, 2, &returnLines::Line::chargeSlip, QStringLiteral("ER0114009"));
    script.onModal(QStringLiteral("frmIssuedMeds"), [](QDialog &dialog) {
        auto &picker = static_cast<frmIssuedMeds &>(dialog);
        EXPECT_EQ(picker.windowTitle(), QStringLiteral("Issued Medicines"));
        picker.flexMSHIssuedMeds->setRow(1);
        EXPECT_EQ(picker.flexMSHIssuedMeds->TextMatrix(1, column(1)), QStringLiteral("PH-OMEP40"));
        picker.cmdOK->click();
    });
    enterItem(form, 2);
    EXPECT_EQ(cell(form, 2, Code), QStringLiteral("PH-OMEP40"));
    EXPECT_EQ(cell(form, 2, QtyIssued), QStringLiteral("2"));

    // Exit leaves the pick empty: the code cell stays empty.
    script.onModal(QStringLiteral("frmIssuedMedsByDrugs"), [](QDialog &dialog) {
        static_cast<frmIssuedMedsByDrugs &>(dialog).cmdCancel->click();
    });
    enterItem(form, 3);
    EXPECT_TRUE(form.IsRowEmpty(3));
    EXPECT_TRUE(script.messages().isEmpty());
}

// Checks the arithmetic of IssuedQty() alone. It reads the detail grid, so the test writes the
// rows straight into the grid of a picker that is never shown, and no stock-card rows are needed.
TEST_F(ReturnsFromERTest, TheNetOfADetailGrid)
{
    auto &picker = ui::form<frmIssuedMedsByDrugs>();
    struct Case
    {
        QList<std::pair<const char *, const char *>> rows; // kind, quantity
        double net;
    };
    // A row whose kind is exactly "Issued", once trimmed, adds its quantity, and the other kinds
    // here subtract theirs. The match is case sensitive: "1,250.50" Issued with "250.50" ISSUED
    // gives 1250.50 - 250.50 = 1000, not 1501. Thousands separators are accepted, and an empty or
    // unreadable quantity counts as 0, so 3 less "" stays 3 and 2 less "x" stays 2.
    const Case cases[] = {
        {{{"Issued", "10"}, {"Returned", "4"}}, 6},
        {{{"Issued", "1,250.50"}, {"ISSUED", "250.50"}}, 1000},
        {{{"Issued", "3"}, {"Adjusted", ""}}, 3},
        {{{" Issued ", "2"}, {"Revoked", "x"}}, 2},
    };
    for (const Case &c : cases) {
        // One row more than the case has, for the heading. The rows and columns must exist before
        // text is written into them.
        picker.flexMSHDetails->setRows(int(c.rows.size()) + 1);
        picker.flexMSHDetails->setCols(9);
        for (int i = 0; i < c.rows.size(); ++i) {
            picker.flexMSHDetails->setTextMatrix(i + 1, column(5), QString::fromLatin1(c.rows[i].first));
            picker.flexMSHDetails->setTextMatrix(i + 1, column(6), QString::fromLatin1(c.rows[i].second));
        }
        EXPECT_DOUBLE_EQ(picker.IssuedQty(), c.net);
    }
}

// Posts the same kind of return at both stocks. Each writes one stock-card line under the
// emergency-room account at its own location, but a request row for the pharmacy is written just
// for "20".
TEST_F(ReturnsFromERTest, APostAtTheEmergencyRoomsStockSendsThePharmacyNothing)
{
    for (const QString &location : {QStringLiteral("114"), QStringLiteral("20")}) {
        SCOPED_TRACE(location.toStdString());
        frmReturnER &form = openER(location);
        // The slip number is read before the save, as it is the key by which the stock-card line
        // and the pharmacy's request are found afterwards.
        const QString number = form.slipNumber();
        if (location == QStringLiteral("114"))
            picksByItem(QStringLiteral("PH-OMEP40"), QStringLiteral("ER0114009"));
        else
            picksByItem(QStringLiteral("PH-CEFT1G"), QStringLiteral("PH0020088"));
        enterItem(form, 1);
        enterQuantity(form, 1, QStringLiteral("1"));
        form.lblPatInfo[6]->setText(QStringLiteral(" 420.00"));
        // The signature and the report viewer are queued before the click because the save asks
        // for both while cmdPrintSave is still being handled. The viewer's entry has no handler,
        // as nothing in it is checked.
        signs();
        script.onModal(QStringLiteral("frmReportViewer"));
        form.cmdPrintSave->click();
        const db::Recordset stock = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = ?"), {number});
        // An ASSERT, because the checks below read row 0 and mean nothing if the post wrote no
        // line.
        ASSERT_EQ(stock.recordCount(), 1);
        EXPECT_EQ(stock.value(0, QStringLiteral("LocationID")).toString(), location);
        EXPECT_EQ(stock.value(0, QStringLiteral("IDNum")).toString(), kERAccount);
        EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("CreditMemo = ?"), {number}),
                  location == QStringLiteral("114") ? 0 : 1);
        ui::unload<frmReturnER>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Fixture for the list of pending return requests. In its grid, column 7 holds the status shown
// and column 8 the credit memo, by which the tests find a request wherever it stands.
class PendingRequestsTest : public ReturnsTest
{
protected:
    // The request is put in the database before the list is shown, because the list shows what was
    // there when it was read. The ward form is opened first, since the patient handed to the list
    // comes from it. Pass false for a list without the added request.
    frmPendingReturnedItems &open(bool withPendingRequest = true)
    {
        if (withPendingRequest)
            pendingRequest();
        auto &ward = ui::form<frmReturn>();
        ward.PatientID = kIdNum;
        ward.show();
        auto &pending = ui::form<frmPendingReturnedItems>();
        pending.setPatient(ward.patient());
        pending.show();
        return pending;
    }

    // Returns 0, the heading row, when the credit memo is not listed. Callers that go on to use
    // the row should first assert that it is above 0.
    int rowOf(frmPendingReturnedItems &pending, const QString &creditMemo)
    {
        for (int row = 1; row < pending.grdPending->Rows(); ++row) {
            if (pending.grdPending->TextMatrix(row, 8) == creditMemo)
                return row;
        }
        return 0;
    }
};

TEST_F(PendingRequestsTest, TheListColoursWhatIsNoLongerPendingAndRevokesAPendingRequest)
{
    frmPendingReturnedItems &pending = open();
    EXPECT_EQ(pending.IdNum(), kIdNum);
    // From here on, open is the row of the pending request and hides the fixture's open() for the
    // rest of the test.
    const int open = rowOf(pending, QStringLiteral("CM0000410"));
    const int processed = rowOf(pending, QStringLiteral("CM0000408"));
    ASSERT_GT(open, 0);
    ASSERT_GT(processed, 0);
    EXPECT_EQ(pending.grdPending->TextMatrix(open, 7), QStringLiteral("PENDING"));
    EXPECT_EQ(pending.grdPending->CellForeColor(processed, 4), QColor(255, 0, 0));
    EXPECT_NE(pending.grdPending->CellForeColor(open, 4), QColor(255, 0, 0));

    // A processed request cannot be revoked.
    pending.grdPending->setRow(processed);
    script.answer(ui::vbOK);
    pending.cmdRevoke->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Sorry, you can't revoke this item. It's no longer pending."));

    // Giving up the validation leaves it pending.
    pending.grdPending->setRow(open);
    abandons();
    pending.cmdRevoke->click();
    // The condition asks for RecordStatus IS NULL, so a count of 1 shows both that the request is
    // still there and that its status was not touched.
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                       QStringLiteral("IDNum = '2610424' AND CreditMemo = 'CM0000410' AND RecordStatus IS NULL")), 1);

    // Forgets the messages of the two earlier attempts, so that the size check below counts just
    // what the successful revoke says.
    script.clearShown();
    pending.grdPending->setRow(open);
    signs(QStringLiteral("WRONG ITEM"));
    script.answer(ui::vbOK);
    pending.cmdRevoke->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("You have successfully revoked PARACETAMOL")));
    const db::Recordset request =
        db.rows(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("IDNum = '2610424' AND CreditMemo = 'CM0000410'"));
    EXPECT_EQ(request.value(0, QStringLiteral("RecordStatus")).toString(), QStringLiteral("R"));
    EXPECT_EQ(request.value(0, QStringLiteral("isPosted")).toInt(), 0);
    const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"), {kIdNum});
    ASSERT_EQ(log.recordCount(), 1);
    // The log line joins the charge slip, the item, the credit memo and the typed reason with
    // colons, so the reason given at signing must reach the log unchanged.
    EXPECT_EQ(log.value(0, QStringLiteral("Remarks")).toString(),
              QStringLiteral("REVOKED POST RETURN REQUEST:PH0020101:PH-PARA5:CM0000410:WRONG ITEM"));
    // The row is looked up again instead of reusing open, because the list is read again after a
    // revoke and the request may stand elsewhere.
    EXPECT_EQ(pending.grdPending->TextMatrix(rowOf(pending, QStringLiteral("CM0000410")), 7), QStringLiteral("REVOKED"));
}

TEST_F(PendingRequestsTest, ARequestProcessedSinceTheListLoadedIsNotRevoked)
{
    frmPendingReturnedItems &pending = open();
    const int open = rowOf(pending, QStringLiteral("CM0000410"));
    // Changes the request behind the open list, which still shows it as PENDING. The grid's own
    // status lets the revoke start, which is why a signature is queued, so the refusal has to come
    // from the status in the database. The refused revoke writes no log line, and the list then
    // shows the request as POSTED.
    db.exec(QStringLiteral("UPDATE INVENTORY..tbPharmaCommunication SET RecordStatus = 'P' WHERE CreditMemo = 'CM0000410'"));
    pending.grdPending->setRow(open);
    signs();
    script.answer(ui::vbOK);
    pending.cmdRevoke->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, you can't revoke this item. It's no longer pending.")});
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs")), 0);
    EXPECT_EQ(pending.grdPending->TextMatrix(rowOf(pending, QStringLiteral("CM0000410")), 7), QStringLiteral("POSTED"));
}

// A pending return revoked while the database fails under it: the nurse
// chooses the request, signs with her reason and is told; the request is
// revoked with its log line once, or it stays pending and chosen in the list.
TEST_F(PendingRequestsTest, EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce)
{
    frmPendingReturnedItems &pending = open();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Pending return revoked");
    // Puts the request back to pending and chooses it again before a run, since an earlier run may
    // have revoked it. LoadList() comes before setRow() because reading the list again can move
    // the row.
    kind.fill = [&] {
        db.exec(QStringLiteral("UPDATE INVENTORY..tbPharmaCommunication SET RecordStatus = NULL, isPosted = 0 "
                               "WHERE CreditMemo = 'CM0000410'"));
        pending.LoadList();
        pending.grdPending->setRow(rowOf(pending, QStringLiteral("CM0000410")));
    };
    // A fault may stop the revoke before it asks for the signature. Clearing signings drops one
    // left unused, so it cannot answer in a later run.
    kind.clickSave = [&] {
        signs(QStringLiteral("WRONG ITEM"));
        pending.cmdRevoke->click();
        signings.clear();
    };
    // Counts the log lines of revokes, which is how the sweep can tell a revoke that was written
    // from one that was not, and one line from two. fill does not delete these lines.
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'REVOKED POST RETURN REQUEST:%'"));
    };
    // After a failure the nurse must be able to click Revoke again at once: the chosen row is
    // still hers and still PENDING. The test for row >= 1 comes first so that no cell is read when
    // no request is chosen.
    kind.typingKept = [&] {
        const int row = pending.grdPending->Row();
        return row >= 1 && pending.grdPending->TextMatrix(row, 8) == QLatin1String("CM0000410")
               && pending.grdPending->TextMatrix(row, 7) == QLatin1String("PENDING");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The list read again (Refresh here; a revoke the same) while she has a
// request chosen: Revoke acts on the request she chose wherever it now
// stands, and on nothing when it is gone from the list, never on the row
// that took its place nor on the list's last row.
TEST_F(PendingRequestsTest, TheListReadAgainKeepsTheRequestSheChoseOrChoosesNone)
{
    enum class Change { Same, NewerRequestAbove, HersGone };
    const struct
    {
        const char *name;
        Change change;
    } cases[] = {{"the same requests", Change::Same},
                 {"a newer request listed above hers", Change::NewerRequestAbove},
                 {"her request gone", Change::HersGone}};
    const auto revoked = [this](const char *creditMemo) {
        return db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                        QStringLiteral("CreditMemo = ? AND RecordStatus = 'R'"), {QString::fromLatin1(creditMemo)});
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so both credit memos and the log are cleared first.
        // Otherwise CM0000412 from the second case would still be listed in the third, and an
        // earlier revoke's log line would spoil the count at the end.
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication WHERE CreditMemo IN ('CM0000410', 'CM0000412')"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        frmPendingReturnedItems &pending = open();
        ui::FlexGrid &list = *pending.grdPending;
        const int hers = rowOf(pending, QStringLiteral("CM0000410"));
        ASSERT_GT(hers, 0);
        // A real mouse click on the cell, not setRow(), so the request is chosen the way a nurse
        // does it, and chosenRow() confirms it before the list is read again.
        QTest::mouseClick(list.inputWidget(hers), Qt::LeftButton, Qt::NoModifier, list.cellPoint(hers, 3));
        ASSERT_EQ(list.chosenRow(), hers);
        // The newer request is listed above hers and pushes hers down one row. With hers at row 1,
        // a Revoke that kept the row number would act on CM0000412; following the credit memo, it
        // acts on row 2.
        if (c.change == Change::NewerRequestAbove)
            db.insert(QStringLiteral("INVENTORY..tbPharmaCommunication"),
                      QVariantMap{{"RequestNum", "CM0000412"}, {"IDNum", kIdNum}, {"ItemID", "PH-PARA5"}, {"Quantity", 2},
                                  {"RequestDate", "2026-12-13 09:00:00"}, {"UserID", kNurse}, {"ChargeSlip", "PH0020107"},
                                  {"CreditMemo", "CM0000412"}, {"isPosted", 0}, {"Amount", 11}});
        if (c.change == Change::HersGone)
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication WHERE CreditMemo = 'CM0000410'"));
        pending.cmdRefresh->click();
        script.clearShown();
        if (c.change == Change::HersGone) {
            // -1 stands for no choice. Revoke must then ask for an item, and the count below shows
            // that no other request was revoked in its place.
            EXPECT_EQ(list.chosenRow(), -1);
            script.answer(ui::vbOK);
            pending.cmdRevoke->click();
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select item to revoke.")});
            EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbPharmaCommunication"), QStringLiteral("RecordStatus = 'R'")), 0);
        } else {
            ASSERT_GT(list.chosenRow(), 0);
            EXPECT_EQ(list.chosenRow(), c.change == Change::Same ? hers : hers + 1);
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), 8), QStringLiteral("CM0000410"));
            signs(QStringLiteral("WRONG ITEM"));
            script.answer(ui::vbOK);
            pending.cmdRevoke->click();
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("You have successfully revoked PARACETAMOL")))
                << script.messages()[0].toStdString();
            EXPECT_EQ(revoked("CM0000410"), 1);
            EXPECT_EQ(revoked("CM0000412"), 0);
            // Read again after her revoke, her request stays chosen.
            EXPECT_EQ(list.TextMatrix(list.chosenRow(), 8), QStringLiteral("CM0000410"));
        }
        // One log line for a revoke, none when there was nothing to revoke. The log was emptied at
        // the start of the case, so the whole table can be counted.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs")), c.change == Change::HersGone ? 0 : 1);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        script.clearShown();
    }
}

TEST_F(PendingRequestsTest, RevokeWithoutARequestAsksForOne)
{
    // Empties the table, and open(false) adds nothing back, so the list has no request that could
    // be chosen.
    db.exec(QStringLiteral("DELETE FROM INVENTORY..tbPharmaCommunication"));
    frmPendingReturnedItems &pending = open(false);
    script.answer(ui::vbOK);
    pending.cmdRevoke->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select item to revoke.")});
}

TEST_F(PendingRequestsTest, TheChosenRemarkJoinsTheReasonOnceAndAStaleOneIsNotMerged)
{
    struct Case
    {
        QString reason, chosen, merged;
    };
    // A remark is added after a comma unless the reason already contains it: DAMAGED with EXPIRED
    // becomes "DAMAGED, EXPIRED", and choosing DAMAGED again leaves that as it is. When either
    // side is empty the other stands alone, without a comma.
    const Case cases[] = {{"DAMAGED", "EXPIRED", "DAMAGED, EXPIRED"},
                          {"DAMAGED, EXPIRED", "DAMAGED", "DAMAGED, EXPIRED"},
                          {"", "EXPIRED", "EXPIRED"},
                          {"DAMAGED", "", "DAMAGED"}};
    for (const Case &c : cases)
        EXPECT_EQ(frmCMRemarks::MergedReason(c.reason, c.chosen), c.merged) << c.reason.toStdString();

    // From the supervisor's dialog: a choice, then the list left unchosen.
    db.insert(QStringLiteral("STATION..tbNurseCMRemarks"), QVariantMap{{"RemarkType", 7}, {"Remarks", "EXPIRED ITEM"}});
    auto &supervisor = ui::form<frmSupervisorAccessCode>();
    supervisor.show();
    supervisor.txtRemarks->setPlainText(QStringLiteral("DAMAGED"));
    script.onModal(QStringLiteral("frmCMRemarks"), [](QDialog &dialog) {
        auto &list = static_cast<frmCMRemarks &>(dialog);
        for (int row = 1; row < list.mshFlexCMRemarks->Rows(); ++row) {
            if (list.mshFlexCMRemarks->TextMatrix(row, 2) == QStringLiteral("EXPIRED ITEM"))
                list.mshFlexCMRemarks->setRow(row);
        }
        // The double click takes the row set above, so the row has to be chosen first.
        list.mshFlexCMRemarks_DblClick();
    });
    supervisor.Command1->click();
    EXPECT_EQ(supervisor.txtRemarks->toPlainText(), QStringLiteral("DAMAGED, EXPIRED ITEM"));
    // The second visit closes the list without choosing. The text must stay WRONG; "WRONG, EXPIRED
    // ITEM" would mean the choice from the first visit had been kept and merged again.
    supervisor.txtRemarks->setPlainText(QStringLiteral("WRONG"));
    script.onModal(QStringLiteral("frmCMRemarks"), [](QDialog &dialog) {
        static_cast<frmCMRemarks &>(dialog).imgLegend_Click();
    });
    supervisor.Command1->click();
    EXPECT_EQ(supervisor.txtRemarks->toPlainText(), QStringLiteral("WRONG"));
}

TEST_F(ReturnsFromERTest, TheDrugComponentsNumbersAndStockCardLineJoinTheCallersTransaction)
{
    clsDrug &drug = returnsDrug();
    // The Current... calls give the next number to be used without taking it: CM0000413 is still
    // current after this read, and moves on only with UpdateCreditMemo() below.
    EXPECT_EQ(drug.Drug().ChargeSlip().CurrentCreditMemo(), QStringLiteral("CM0000413"));
    EXPECT_EQ(drug.Drug().ChargeSlip().CurrentAdjustmentSlip(), QStringLiteral("AJ0000021"));
    struct Issued
    {
        QString account, item;
        double quantity;
    };
    // The quantity is what remains issued for that account and item. An item with nothing
    // outstanding and an empty account and item both give 0 and not an error.
    const Issued issued[] = {{kIdNum, "PH-PARA5", 56}, {kIdNum, "PH-MORP10", 0}, {kERAccount, "PH-OMEP40", 2}, {"", "", 0}};
    for (const Issued &i : issued)
        EXPECT_DOUBLE_EQ(drug.Drug().QuantityIssued(i.account, i.item), i.quantity) << i.item.toStdString();

    {
        // The transaction is not committed, so leaving the block rolls it back. Both the number
        // taken and the stock-card line have to go with it, which holds only if the component
        // writes on this connection and opens no separate transaction of its own.
        db::Transaction transaction(db.connection());
        drug.Drug().ChargeSlip().HoldNumbers();
        drug.Drug().ChargeSlip().UpdateCreditMemo();
        drug.Drug().AppendStockCard(QStringLiteral("00383957"), kIdNum, QStringLiteral("PH-OMEP40"),
                                    QStringLiteral("12/12/2026 10:00:00"), QStringLiteral("PH0020117"), 1, 3, 420,
                                    kNurse, QString(), QStringLiteral("DR. X"), QStringLiteral("20"), QString(),
                                    QStringLiteral("407"), 1, QStringLiteral("PC"), QStringLiteral("PC"), QVariant(),
                                    QStringLiteral("C"), QVariant(), QVariant(), QVariant(), QVariant(), 2,
                                    QStringLiteral("CM0000413"), 0, QVariant(), kNurse);
        EXPECT_EQ(drug.Drug().ChargeSlip().CurrentCreditMemo(), QStringLiteral("CM0000414"));
        EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'")), 1);
        // Read inside the transaction, so the new line counts: the return of 1 brings the 3 issued
        // down to 2.
        EXPECT_DOUBLE_EQ(drug.Drug().QuantityIssued(kIdNum, QStringLiteral("PH-OMEP40")), 2);
    }
    // After the rollback the line is gone and CM0000413 is current again, so a failed save leaves
    // no gap in the credit memo numbers.
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("CreditMemoNum = 'CM0000413'")), 0);
    EXPECT_EQ(drug.Drug().ChargeSlip().CurrentCreditMemo(), QStringLiteral("CM0000413"));
}

} // namespace

namespace {

// Both return windows, the ward's and the emergency room's: a quantity typed
// in "Qty. Returned" and left by a click, an arrow key or a scroll goes into
// its line as Enter takes it, the amount with it; more than was issued is
// told in Enter's words and the line keeps no quantity. Tab keeps the
// keyboard in the entry.
TEST_F(ReturnsFromERTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    // Plays one way of leaving the cell on a new window. enterItem() opens the picker, so the
    // caller must have queued its pick before calling this. The window is closed and destroyed at
    // the end, so the step may use the grid and the entry only while it runs.
    const auto onLine = [](ReturnEntryForm &form, const auto &step) {
        enterItem(form, 1);
        form.flexMSEntry->setRow(1);
        form.flexMSEntry->setCol(QtyReturned);
        step(*form.flexMSEntry, *form.txtEntry);
        const ui::LeaveGuard::Unasked unasked;
        form.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QString more = QStringLiteral("Quantity returned is greater than quantity issued.");
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"the ward's returns",
                     [&](const auto &step) {
                         auto &form = ui::form<frmReturn>();
                         form.PatientID = QStringLiteral("2610424");
                         form.show();
                         picks(QStringLiteral("PH-OMEP40"), QStringLiteral("PH0020117"));
                         onLine(form, step);
                     },
                     1, QtyReturned, Remarks, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("4"), more});
    // The slip issued 2, so returning 2 is the most that is accepted and 3 is the first quantity
    // refused. The ward's case above uses 4 as its refused quantity.
    table.push_back({"the emergency room's returns",
                     [&](const auto &step) {
                         frmReturnER &form = openER(QStringLiteral("114"));
                         picksByItem(QStringLiteral("PH-OMEP40"), QStringLiteral("ER0114009"));
                         onLine(form, step);
                     },
                     1, QtyReturned, Remarks, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("3"), more});
    // The table's functions hold onLine by reference, so they have to be run here, while it is
    // still in scope.
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

} // namespace
