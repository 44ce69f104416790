/*
 * Exercises the window in which a ward nurse requests supplies from central supply, from the typed
 * item code to the rows written and the form printed. The constructor stocks five items and points
 * the shared modStart objects at the test database; entry() then opens the window, runs a callback
 * on it and reports whether it was still open afterwards. Callbacks type through type() and
 * line(), arrange the answers to coming dialogs, and click Save. Because the dialogs run inside
 * the keystroke or click that opens them, their answers must be queued first. Results are read
 * from the log book, the communication file and the recorded messages.
 */
#include "pharmacy/PharmacyFixture.h"
#include "support/CutText.h"
#include "support/FaultAtStatement.h"
#include "support/OpenBox.h"
#include "support/CellLeaveWays.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"

#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "pharmacy/frmCSREntry.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

/// The ward's supplies cupboard: its charging department and location.
const QString kWardSupplies = QStringLiteral("RS3MW");

// The tests share process-wide state in modStart (station, client name, price and printing
// switches, the approval), so a test that changes one of these puts it back for the tests that run
// after it.
class SupplyRequestTest : public PharmacyTest
{
protected:
    SupplyRequestTest()
    {
        // Central supply's items: stocked there (L02); one the ward still
        // holds in its own cupboard (L12), one out of use, one out of stock.
        const auto item = [this](const char *code, const char *name, const char *status, double price, double centralStock,
                                 double wardStock) {
            db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
                      QVariantMap{{"ItemID", code}, {"Description", name}, {"Status", status}, {"ItemClassCode", "21"},
                                  {"Unrestricted", 1}});
            // A stock of zero writes no stock card at all, so item 1005 is out of stock by having
            // no movements, not by a row with quantity 0.
            if (centralStock != 0)
                db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                          QVariantMap{{"RefNum", "RC-TEST"}, {"ItemID", code}, {"LocationID", "L02"}, {"Quantity", centralStock},
                                      {"TransDate", "2026-12-01 08:00:00"}});
            if (wardStock != 0)
                db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                          QVariantMap{{"RefNum", "RC-WARD"}, {"ItemID", code}, {"LocationID", "L12"}, {"Quantity", wardStock},
                                      {"TransDate", "2026-12-01 08:00:00"}});
            // Both locations get a price row whatever they hold, so a case about stock cannot fail
            // for want of a price.
            db.insert(QStringLiteral("INVENTORY..tbinvent"),
                      QVariantMap{{"LocationID", "L02"}, {"ItemID", code}, {"SellingPrice", price}, {"AverageCost", price / 2}});
            db.insert(QStringLiteral("INVENTORY..tbinvent"),
                      QVariantMap{{"LocationID", "L12"}, {"ItemID", code}, {"SellingPrice", price}, {"AverageCost", price / 2}});
        };
        // The tests calculate with these figures: 1001 sells at 12.5 with 40 in central stock, so
        // 3 cost 37.5 and 41 are one too many. Item 1004 is the one with ward stock, 6 pieces.
        item("1001", "ELASTIC BANDAGE 4 IN", "A", 12.5, 40, 0);
        item("1002", "MICROPORE TAPE 1 IN", "A", 30, 10, 0);
        item("1003", "COTTON BALLS 100S", "I", 20, 10, 0);
        item("1004", "ALCOHOL PADS 100S", "A", 95, 10, 6);
        item("1005", "TONGUE DEPRESSOR 100S", "A", 40, 0, 0);
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugListCSR = std::make_shared<clsListDrugs>();
        modStart::DrugListCSR->InitConnection(db.connection());
        modStart::DrugListCSR->setDrugsOrCSR(false);
        // An approval left from elsewhere would turn the lines into STAT lines and change where
        // Enter leads, so each test starts without one.
        modStart::CashBasisBypass.reset();
        modStart::IsShowAmount = true;
    }
    ~SupplyRequestTest() override
    {
        // The forms go first, then the deletions they posted are carried out by hand, since no
        // event loop is running here to do it. The shared objects are released last, so that no
        // form outlives the drug and list objects it works with.
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::Drug.reset();
        modStart::DrugListCSR.reset();
        modStart::CashBasisBypass.reset();
    }

    /// Opens the entry as the workspace does, with the ward's own supplies
    /// cupboard as its charging department, and lets `act` work on it.
    bool entry(const std::function<void(frmCSREntry &)> &act)
    {
        // Tells whether the callback left the entry open: a save that went through or an agreed
        // exit closes it and gives false, while a refused or failed save gives true.
        bool open = false;
        script.onModal(QStringLiteral("frmCSREntry"), [&](QDialog &form) {
            act(static_cast<frmCSREntry &>(form));
            // Read before closeUnasked(), which would otherwise make the answer false every time.
            open = ui::isLoaded<frmCSREntry>();
            // Ends the dialog without the question about unsaved lines, so that showModal()
            // returns even when the callback left lines behind.
            testsupport::closeUnasked(form);
        });
        frmCSREntry &form = ui::form<frmCSREntry>();
        form.lvwDepartments->addItem(kWardSupplies, {QStringLiteral("MEDICAL WARD SUPPLIES")});
        form.Patient = patient();
        ui::showModal(form);
        // Unloading here makes the next entry() build a new form, which the tests that loop over
        // cases need: otherwise lines from one case could show up in the next.
        ui::unload<frmCSREntry>();
        return open;
    }

    /// Types into the entry box and presses Enter.
    static void type(frmCSREntry &form, const QString &text)
    {
        // setText() replaces the whole content of the box, so an offered quantity of 1 followed by
        // type(form, "3") gives 3 and not 13.
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }

    /// A supply line: its code, then Enter through quantity and remarks.
    static void line(frmCSREntry &form, const QString &code, const QString &quantity, const QString &remarks = {})
    {
        // Relies on Enter moving the cursor from Code to Quantity to Remarks. If the code is
        // refused the cursor does not advance, and the quantity would be typed as a code, so
        // line() is meant for codes that are accepted.
        type(form, code);
        type(form, quantity);
        type(form, remarks);
        // Without an approval the cursor now stands on STAT and needs one more Enter. Under an
        // approval Remarks has already ended the line and the cursor is elsewhere, where an N
        // would be taken as other input.
        if (form.mshflexEntry->Col() == frmCSREntry::colStat)
            type(form, QStringLiteral("N"));
    }

    /// The line's code, description, dosage, quantity, amount, remarks, unit
    /// price and STAT flag; the grid shows each but the price.
    static QStringList cells(frmCSREntry &form, int row)
    {
        // The texts are listed in column order from the Code column, which is 1, hence texts[col -
        // 1]: the STAT column, 8, compares with the eighth text, at index 7. A new column has to
        // be added at the same place in both.
        const pharmacyEntry::Line &line = form.lines().line(row);
        const QStringList texts{line.code,   line.description, line.frequency, line.quantity,
                                line.amount, line.remarks,     line.unitPrice, line.stat};
        for (int col = frmCSREntry::colCode; col <= frmCSREntry::colStat; ++col) {
            if (col != frmCSREntry::colUnitPrice) {
                EXPECT_EQ(form.mshflexEntry->TextMatrix(row, col), texts[col - 1]);
            }
        }
        return texts;
    }

    /// The doctor is asked, then HARPER signs.
    void doctorAndNurse()
    {
        // Both dialogs open inside the click on Save, the doctor's first, so this is called before
        // the click.
        script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &form) {
            auto &doctor = static_cast<frmRequestingDoctor &>(form);
            typeRequestingDoctor(doctor, QStringLiteral("D0101"));
            doctor.cmdOK->click();
        });
        signs();
    }

    // Counts the CS rows whatever their status. Requests marked as processed still count, so a
    // test that saves more than once compares totals or differences.
    int logged() { return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RevenueID = 'CS'")); }

    /// A save of one supply line as the nurse makes it, for the fault
    /// sweep and the question after a save in doubt: the entry opened for
    /// each step as the workspace opens it (it closes after a save that
    /// went through), `form` pointing at it meanwhile.
    testsupport::SaveSweepKind supplyRequest(frmCSREntry *&form)
    {
        // The functions stored in the returned value capture `form` by reference, so the caller's
        // pointer has to live as long as the value does. It points at a window while a step runs
        // and is null between steps.
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Supply request");
        kind.inWindow = [this, &form](const std::function<void()> &step) {
            entry([&](frmCSREntry &opened) {
                form = &opened;
                step();
            });
            form = nullptr;
        };
        // Runs inside a step, where `form` is set. Marking the earlier rows 'R' comes before the
        // line is typed, because the code check refuses an item that is still pending for the
        // patient.
        kind.fill = [this, &form] {
            // The requests before were processed meanwhile: the item may be
            // requested again.
            db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'"));
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R'"));
            line(*form, QStringLiteral("1001"), QStringLiteral("2"));
        };
        kind.clickSave = [&form] { form->cmdMedOption[0]->click(); };
        modUserChecks::setSigning({});
        kind.form = doctorOrSigns(testsupport::signsAs(kNurse, QStringLiteral("482913")));
        kind.written = [this] { return logged(); };
        // The loaded check has to come first: once a successful save has closed the entry, `form`
        // no longer points at a window, and && keeps it from being read.
        kind.typingKept = [&form] {
            return ui::isLoaded<frmCSREntry>() && form->mshflexEntry->TextMatrix(1, frmCSREntry::colCode) == QLatin1String("1001");
        };
        return kind;
    }
};

TEST_F(SupplyRequestTest, OpensWithOneNumberedLineAndTheCodePrompt)
{
    entry([](frmCSREntry &form) {
        // Two rows are the header and one blank line; nine columns are the line number in column 0
        // and the eight fields from Code to STAT.
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
        EXPECT_EQ(form.mshflexEntry->Cols(), 9);
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 0), QStringLiteral("1"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(0, 8), QStringLiteral("STAT"));
        EXPECT_EQ(form.mshflexEntry->ColWidth(5), 800);
        EXPECT_EQ(form.lblMessage->text(), QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>."));
        EXPECT_FALSE(form.txtEntry->isHidden());
        EXPECT_EQ(form.cmdMedOption[0]->text(), QStringLiteral("&Save"));
        // Without an item only the Code cell takes typing.
        form.mshflexEntry->setCol(frmCSREntry::colQuantity);
        EXPECT_TRUE(form.txtEntry->isHidden());
    });
}

TEST_F(SupplyRequestTest, TheCodeIsCheckedInOrder)
{
    // One typed code and what should become of it. The rows run in order against one database, so
    // what a case inserts is still there for the cases after it.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *code;
        QString message; // empty: accepted
        bool rowKept;    // the typed code stays in the Code cell
    };
    const Case cases[] = {
        {"restricted for a cash-basis patient at QEV",
         [this] {
             // The refusal is arranged with three things together: this client, a patient whose
             // OkeyNS is 0 and an item that is not unrestricted. The loop undoes all three before
             // the next case.
             modStart::ClientName = QStringLiteral("QEV");
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 0 WHERE IDNum = ?"), {kIdNum});
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unrestricted = 0 WHERE ItemID = '1001'"));
         },
         "1001", QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), true},
        {"the ward still holds it", {}, "1004", QStringLiteral("Stock is not yet ZERO(0)."), false},
        {"the ward holds it, but the hospital lets it be requested",
         [this] { setting(QStringLiteral("NurseRequestWhenZeroStock"), true); }, "1004", QString(), true},
        {"unknown", {}, "9999", QStringLiteral("Code does not exist."), true},
        {"out of use", {}, "1003", QStringLiteral("Record is inactive. Please check build of items."), true},
        {"pending already",
         [this] {
             // An empty RecordStatus makes this request pending. The rows are never removed in
             // this test, which is harmless to the later cases because they use 1005 and 1001, not
             // 1002.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "CS0001"}, {"IDNum", kIdNum}, {"RevenueID", "CS"}, {"ItemID", "1002"},
                                   {"RequestDate", "2026-12-12 07:00:00"}, {"RecordStatus", ""}});
             db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                       QVariantMap{{"RequestNum", "CS0001"}, {"IDNum", kIdNum}, {"RevenueID", "CS"}, {"ItemID", "1002"},
                                   {"RequestDate", "2026-12-12 07:00:00"}, {"RecordStatus", ""}});
         },
         "1002", QStringLiteral("The same exam had been requested at "), false},
        {"out of stock where the hospital counts stock",
         [this] { setting(QStringLiteral("NurseAllowZeroOnHand"), true); }, "1005",
         QStringLiteral("There is no stock left for TONGUE DEPRESSOR 100S. The system can't process the specified item."),
         false},
        {"accepted", {}, "1001", QString(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        // The client name and the stock switch are reset before the case, the ward-stock switch
        // and the restriction after it, so each case starts from the same settings and its arrange
        // step changes just what it is about.
        modStart::ClientName.clear();
        setting(QStringLiteral("NurseAllowZeroOnHand"), false);
        // Cases without preparation leave the function empty, and calling an empty std::function
        // throws.
        if (c.arrange)
            c.arrange();
        entry([&](frmCSREntry &form) {
            // Queued before the code is typed, since the message box opens inside type().
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            type(form, QLatin1String(c.code));
            if (c.message.isEmpty()) {
                EXPECT_TRUE(script.messages().isEmpty());
                EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QLatin1String(c.code));
                // An accepted code fills in the rest of the line: quantity 1 is offered, STAT
                // becomes N and the cursor moves on to the quantity.
                EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), QStringLiteral("1"));
                EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 8), QStringLiteral("N"));
                EXPECT_EQ(form.mshflexEntry->Col(), frmCSREntry::colQuantity);
                // Leaves the callback for this case, not the test; the clean-up after entry()
                // still runs.
                return;
            }
            // A failed ASSERT also leaves just the callback, so the size is checked before
            // messages()[0] is read.
            ASSERT_EQ(script.messages().size(), 1);
            // Compared by its beginning because the message about a pending request goes on with
            // the time of that request.
            EXPECT_TRUE(script.messages()[0].startsWith(c.message)) << script.messages()[0].toStdString();
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), c.rowKept ? QLatin1String(c.code) : QString());
            // Whether or not the typed code stays visible, a refused item brings no description,
            // which is how a line without an accepted item can be told.
            EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 2).isEmpty());
        });
        setting(QStringLiteral("NurseRequestWhenZeroStock"), false);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = NULL WHERE IDNum = ?"), {kIdNum});
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unrestricted = 1"));
    }
    // The loop resets these at the start of a case, so the last case needs it done once more
    // before the part below.
    modStart::ClientName.clear();
    setting(QStringLiteral("NurseAllowZeroOnHand"), false);

    // The same supply twice, typed or picked from the list by name.
    entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("2"));
        // Header, finished line and the new blank line that completing the first one opened.
        ASSERT_EQ(form.mshflexEntry->Rows(), 3);
        script.clearShown();
        // The script is set up in the order it is used: one OK for the typed duplicate, then the
        // pick in the search list and a second OK for the duplicate picked there.
        script.answer(ui::vbOK);
        type(form, QStringLiteral("1001"));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
        script.answer(ui::vbOK);
        type(form, QStringLiteral("ELAST"));
        // The two ways of entering the item have their own messages, which differ in their
        // capitals, so the list proves that both checks ran, the typed one first.
        EXPECT_EQ(script.messages(), (QStringList{"Can't request the same supply.", "Can't Request the Same Supply."}));
        EXPECT_TRUE(form.mshflexEntry->TextMatrix(2, 2).isEmpty());
    });
}

TEST_F(SupplyRequestTest, PricesFollowTheAccountAndTheStation)
{
    // An account and station setting and the price it should give for item 1001, as the text shown
    // in the grid.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString price;
    };
    const Case cases[] = {
        {"the selling price", {}, QStringLiteral("12.5")},
        {"35 % more at station 3D",
         [this] {
             // The mark-up takes the station and the hospital's switch together: 12.5 x 1.35 =
             // 16.875. The unrounded figure is expected.
             modStart::StationID = QStringLiteral("3D");
             setting(QStringLiteral("AllowNurseRequestCSMarkUp"), true);
         },
         QStringLiteral("16.875")},
        {"a company account's price, and no mark-up",
         [this] {
             // The mark-up conditions are met here as well, so 11 and not 14.85 (11 x 1.35) shows
             // that a company price is taken as it stands.
             modStart::StationID = QStringLiteral("3D");
             setting(QStringLiteral("AllowNurseRequestCSMarkUp"), true);
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
             db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"),
                       QVariantMap{{"ItemID", "1001"}, {"ClassCode", "21"}, {"CompanyPrice", 11}});
         },
         QStringLiteral("11")},
        {"a company account, the item without a company price: its selling price",
         [this] {
             // Removes the company price the case before inserted, so that the account is a
             // company's while the item has no price for it. The station is back at 3MW, hence no
             // mark-up on 12.5.
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
             db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCompanyPrice"));
         },
         QStringLiteral("12.5")},
        {"company prices, the patient's own account: the selling price",
         [this] {
             modStart::IsCompanyPrice = true;
             // An account number equal to the hospital number is the patient's own account. The
             // company price of 11 is present, so 12.5 shows that it was passed over and not
             // missing.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = HospNum WHERE IDNum = ?"), {kIdNum});
             db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"),
                       QVariantMap{{"ItemID", "1001"}, {"ClassCode", "21"}, {"CompanyPrice", 11}});
         },
         QStringLiteral("12.5")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Station and switches start afresh for each case, but the account number and the company
        // prices stay as the last case left them; a case that depends on them sets them itself.
        modStart::StationID = QStringLiteral("3MW");
        modStart::IsCompanyPrice = false;
        setting(QStringLiteral("AllowNurseRequestCSMarkUp"), false);
        if (c.arrange)
            c.arrange();
        entry([&](frmCSREntry &form) {
            type(form, QStringLiteral("1001"));
            // The offered quantity is 1, so the amount in the grid equals the unit price kept with
            // the line.
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), c.price);
            EXPECT_EQ(form.lines().line(1).unitPrice, c.price);
        });
    }
    modStart::IsCompanyPrice = false;
    modStart::StationID = QStringLiteral("3MW");
}

TEST_F(SupplyRequestTest, QuantityIsWholeAboveZeroAndWithinStock)
{
    // What is typed over the offered 1, the message it brings (empty when accepted), and the
    // quantity and amount the line holds afterwards.
    struct Case
    {
        const char *typed;
        QString message;
        QString quantity, amount;
    };
    const Case cases[] = {
        {"0", QStringLiteral("Quantity should be greater than zero(0)."), QStringLiteral("1"), QStringLiteral("12.5")},
        {"", QStringLiteral("Quantity should be greater than zero(0)."), QStringLiteral("1"), QStringLiteral("12.5")},
        {"1/2", QStringLiteral("You are only allowed to enter whole number for quantity."), QStringLiteral("1"), QStringLiteral("12.5")},
        {"2.5", QStringLiteral("You are only allowed to enter whole number for quantity."), QStringLiteral("1"), QStringLiteral("12.5")},
        {"41", QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 40"), QString(), QStringLiteral("12.5")},
        {"3", QString(), QStringLiteral("3"), QStringLiteral("37.5")},
    };
    // Stock is compared with the quantity while this switch is on; the case of 41 against a stock
    // of 40 needs it.
    setting(QStringLiteral("NurseAllowZeroOnHand"), true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        script.clearShown();
        entry([&](frmCSREntry &form) {
            type(form, QStringLiteral("1001"));
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            type(form, QLatin1String(c.typed));
            EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            // Zero, empty and fractional input leave the offered 1 in place. Exceeding the stock
            // empties the quantity while the amount stays at 12.5, the price of one. An accepted 3
            // gives 3 x 12.5 = 37.5.
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 4), c.quantity);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 5), c.amount);
            // The cursor goes on to Remarks after an accepted quantity and stays on the cell after
            // a refused one, so the nurse can type again at once.
            EXPECT_EQ(form.mshflexEntry->Col(), c.message.isEmpty() ? int(frmCSREntry::colRemarks) : int(frmCSREntry::colQuantity));
        });
    }
    setting(QStringLiteral("NurseAllowZeroOnHand"), false);
}

TEST_F(SupplyRequestTest, ASaveUnderASupervisorsApprovalWritesEveryLineWithItsBypass)
{
    // Set before the entry opens, so it covers every line typed in it. The text given here becomes
    // the beginning of the reason stored with each bypass record.
    modStart::CashBasisBypass = modStart::SupervisorApproval{QStringLiteral("S456"), {}, QStringLiteral("Allowed ")};
    // False means the entry closed itself, which it does after a save that went through.
    EXPECT_FALSE(entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("FOR LEFT LEG"));
        line(form, QStringLiteral("1002"), QStringLiteral("1"));
        // Under the approval the lines are STAT and Remarks ends a line.
        EXPECT_EQ(cells(form, 1), (QStringList{"1001", "ELASTIC BANDAGE 4 IN", "", "2", "25", "FOR LEFT LEG", "12.5", "Y"}));
        // Header, two finished lines and the blank one after them; the blank line is not part of
        // the save, as the two log book rows below confirm.
        EXPECT_EQ(form.mshflexEntry->Rows(), 4);
        doctorAndNurse();
        form.cmdMedOption[0]->click();
    }));
    // The order is passed along with the condition, so row 0 is item 1001 and row 1 is item 1002
    // whatever order the save wrote them in.
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RevenueID = 'CS' ORDER BY ItemID"));
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("ItemID")).toString(), QStringLiteral("1001"));
    EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")).toDouble(), 2);
    // The stored amount is the total of the line, 2 x 12.5, not the unit price.
    EXPECT_EQ(rows.value(0, QStringLiteral("Amount")).toDouble(), 25);
    EXPECT_EQ(rows.value(0, QStringLiteral("UserID")).toString(), kNurse);
    EXPECT_EQ(rows.value(0, QStringLiteral("DoctorID")).toString(), QStringLiteral("D0101"));
    EXPECT_EQ(rows.value(0, QStringLiteral("StationID")).toString(), QStringLiteral("3MW"));
    EXPECT_EQ(rows.value(1, QStringLiteral("Description")).toString(), QStringLiteral("MICROPORE TAPE 1 IN"));
    const db::Recordset details = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                          QStringLiteral("RevenueID = 'CS' AND ItemID = '1001'"));
    EXPECT_EQ(details.text(QStringLiteral("Remarks")), QStringLiteral("FOR LEFT LEG"));
    EXPECT_EQ(details.text(QStringLiteral("Stat")), QStringLiteral("Y"));
    // One bypass record per line, under the line's own request number.
    const db::Recordset bypass = db.rows(QStringLiteral("STATION..tbBillAdjustInfo"), QStringLiteral("1 = 1 ORDER BY ItemID"));
    ASSERT_EQ(bypass.recordCount(), 2);
    // Both results are sorted by item, so the same index means the same supply, and the request
    // numbers can be compared pair by pair.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(bypass.value(i, QStringLiteral("RequestNum")).toString(), rows.value(i, QStringLiteral("RequestNum")).toString());
        EXPECT_EQ(bypass.value(i, QStringLiteral("SupervisorID")).toString(), QStringLiteral("S456"));
        EXPECT_EQ(bypass.value(i, QStringLiteral("Reason")).toString(),
                  QStringLiteral("Allowed Note: By pass Cash Basis Condition For STAT Request."));
    }
    EXPECT_EQ(bypass.value(0, QStringLiteral("Amount")).toDouble(), 25);
    EXPECT_EQ(bypass.value(0, QStringLiteral("Quantity")).toDouble(), 2);

    // A later entry without the approval is no bypass, whoever approved last
    // (the earlier requests were processed meanwhile).
    modStart::CashBasisBypass.reset();
    db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'"));
    db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R'"));
    EXPECT_FALSE(entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("1"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 8), QStringLiteral("N"));
        doctorAndNurse();
        form.cmdMedOption[0]->click();
    }));
    // Two lines of the first save and one of the second; the bypass count stays at 2 because the
    // second save ran without an approval.
    EXPECT_EQ(logged(), 3);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo")), 2);
}

TEST_F(SupplyRequestTest, RefusalsBeforeTheSaveWriteNothing)
{
    // Each case brings the entry into a state that Save must refuse, with the message expected for
    // it.
    struct Case
    {
        const char *name;
        std::function<void(frmCSREntry &)> fill;
        QString message;
    };
    const Case cases[] = {
        {"nothing entered", [](frmCSREntry &) {}, QStringLiteral("Please enter supplies to request.")},
        {"a code never found",
         [](frmCSREntry &form) {
             line(form, QStringLiteral("1001"), QStringLiteral("1"));
             // Written straight into the line, because a code typed into the box would be checked
             // and refused at once. Row 2 is the blank line opened when row 1 was finished, which
             // is why the message names row 2.
             form.lines().set(2, &pharmacyEntry::Line::code, QStringLiteral("9999"));
         },
         QStringLiteral("Please complete or delete row(s) 2.")},
        {"a quantity that is no whole number",
         [](frmCSREntry &form) {
             line(form, QStringLiteral("1001"), QStringLiteral("1"));
             // Set directly for the same reason: typed into the box, 1/2 would be turned away
             // before Save could see it.
             form.lines().set(1, &pharmacyEntry::Line::quantity, QStringLiteral("1/2"));
         },
         QStringLiteral("You are only allowed to enter whole number for quantity.")},
        {"a supply without quantity",
         [](frmCSREntry &form) {
             type(form, QStringLiteral("1001"));
             // The offered quantity emptied in the line and in its box alike.
             form.lines().set(1, &pharmacyEntry::Line::quantity, QString());
             form.txtEntry->clear();
         },
         QStringLiteral("Please enter quantity to request for ELASTIC BANDAGE 4 IN.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        // True means the refusal left the entry open.
        EXPECT_TRUE(entry([&](frmCSREntry &form) {
            c.fill(form);
            // Queued after the filling, so that the answer is there for the message Save brings
            // and not needed earlier.
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
        }));
        EXPECT_EQ(script.messages(), QStringList{c.message});
    }
    // The nurse who cannot sign and gives up saves nothing.
    script.clearShown();
    EXPECT_TRUE(entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("1"));
        script.onModal(QStringLiteral("frmRequestingDoctor"));
        abandons();
        script.answer(ui::vbNo);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));
    }));
    // The log book is never cleared in this test, so one count at the end covers the cases above
    // as well as the abandoned signature.
    EXPECT_EQ(logged(), 0);
}

// Close and Escape drop the lines typed and not yet saved only when the
// nurse agrees: No keeps the entry and its lines, Yes leaves; an empty entry
// leaves without a question.
TEST_F(SupplyRequestTest, LeavingAsksBeforeTypedLinesAreDropped)
{
    // The shared check is given how to open this entry, how to fill it with an unsaved line, and
    // how to tell that the line is still there after No.
    expectLeavingAsksBeforeTypedLinesAreDropped<frmCSREntry>(
        script, [&](const std::function<void(frmCSREntry &)> &act) { entry(act); },
        [&](frmCSREntry &form) {
            line(form, QStringLiteral("1001"), QStringLiteral("2"));
            ASSERT_TRUE(form.IsEntryRowComplete(1));
        },
        [](frmCSREntry &form) { return form.lines().line(1).quantity == QLatin1String("2"); });
    EXPECT_EQ(logged(), 0);

    // Escape while the quantity is being typed asks too: No keeps what was
    // typed in the box, Yes leaves.
    script.clearShown();
    bool keptAfterNo = false;
    const bool openAfterYes = entry([&](frmCSREntry &form) {
        type(form, QStringLiteral("1001"));
        ASSERT_EQ(form.mshflexEntry->Col(), frmCSREntry::colQuantity);
        // Typed key by key and without Enter, so the 3 is in the box and not yet in the line. The
        // expected text is 3, not 13: the keystroke replaces the offered 1.
        QTest::keyClicks(form.txtEntry, QStringLiteral("3"));
        script.answer(ui::vbNo);
        QTest::keyClick(form.txtEntry, Qt::Key_Escape);
        // Noted between the two Escapes, because the second one closes the entry and the box can
        // no longer be asked.
        keptAfterNo = form.isVisible() && form.txtEntry->text() == QLatin1String("3");
        script.answer(ui::vbYes);
        QTest::keyClick(form.txtEntry, Qt::Key_Escape);
    });
    EXPECT_TRUE(keptAfterNo);
    EXPECT_FALSE(openAfterYes);
    // One question per Escape; No must not silence the next one.
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                                              QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));
    EXPECT_EQ(logged(), 0);
}

// Supplies whose save was in doubt stay in the grid: Save again asks
// before they go a second time.
TEST_F(SupplyRequestTest, SaveAgainAfterASaveInDoubtAsksFirst)
{
    frmCSREntry *form = nullptr;
    testsupport::SaveSweepKind kind = supplyRequest(form);
    // Keeps the plain click in a copy. The new function calls that copy, since calling
    // kind.clickSave from within itself would never end.
    const std::function<void()> click = kind.clickSave;
    kind.clickSave = [this, click] {
        // The request kept in doubt was served before she sends again: a
        // request still pending would refuse the same supply.
        {
            // The inner block ends this object before the click, so it covers the test's own
            // update and not the statements of the save.
            const testsupport::TestsOwnRows served;
            db.connection().runNative(QStringLiteral("UPDATE \"STATION.tbNurseLogBook\" SET RecordStatus = 'R'"));
        }
        click();
    };
    testsupport::expectSaveAgainAfterDoubtAsks(db.connection(), kind);
}

// Supplies requested while the database fails under the save: told as it
// ended, sent once, the lines kept whenever they were not.
TEST_F(SupplyRequestTest, EachFaultAtEachStatementIsToldAsItEndedAndSentOnce)
{
    frmCSREntry *form = nullptr;
    testsupport::SaveSweepKind kind = supplyRequest(form);
    // Save reads whether the final discharge notice went in both passes (the
    // hospital is set so). Where the request form prints after the save, a
    // fault as it prints is told as the requests kept.
    kind.extraChecksOn = [this] {
        // The switch is changed in the table and then loaded, so that the values held in memory
        // and those in the database agree.
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET PrintPHCSRequest = 1"));
        modStart::LoadHospitalSettings();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A save of three supply lines takes the same round trips to the server as
// one of two, and every line lands: the lines go as one batch, the save's
// transaction inside it.
TEST_F(SupplyRequestTest, ASaveTakesTheSameTripsForMoreLines)
{
    // A third item central supply stocks and the ward's cupboard does not.
    db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
              QVariantMap{{"ItemID", "1006"}, {"Description", "GAUZE PADS 4X4"}, {"Status", "A"}, {"ItemClassCode", "21"},
                          {"Unrestricted", 1}});
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{"RefNum", "RC-TEST"}, {"ItemID", "1006"}, {"LocationID", "L02"}, {"Quantity", 25},
                          {"TransDate", "2026-12-01 08:00:00"}});
    // Price rows for both locations, as the constructor writes them for the other items.
    for (const char *location : {"L02", "L12"})
        db.insert(QStringLiteral("INVENTORY..tbinvent"),
                  QVariantMap{{"LocationID", location}, {"ItemID", "1006"}, {"SellingPrice", 8}, {"AverageCost", 4}});
    QList<quint64> trips;
    for (const QStringList &codes : {QStringList{"1001", "1002"}, QStringList{"1001", "1002", "1006"}}) {
        SCOPED_TRACE(codes.size());
        // The requests before were processed meanwhile: the items may be
        // requested again.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R'"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R'"));
        // The rows of the first round stay in the log book as processed, so the second round is
        // measured by the difference.
        const int before = logged();
        EXPECT_FALSE(entry([&](frmCSREntry &form) {
            for (const QString &code : codes)
                line(form, code, QStringLiteral("1"));
            doctorAndNurse();
            // Taken after the lines are typed, since each code brings reads of its own and three
            // lines would cost more than two. What remains is the cost of the click on Save and
            // the dialogs it runs.
            const quint64 start = db.connection().roundTrips();
            form.cmdMedOption[0]->click();
            trips << db.connection().roundTrips() - start;
        }));
        EXPECT_EQ(logged() - before, codes.size());
    }
    // A save that was refused could also show equal trips, so the comparison counts only if no
    // message came up.
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    ASSERT_EQ(trips.size(), 2);
    EXPECT_EQ(trips[0], trips[1]);
}

// The replacement procedure inserts its row before it fails: for item 1002 it evaluates abs() of
// the smallest 64-bit integer, which overflows and raises an error, while 1001 gets its request
// number back. Both rows have then been inserted when the error comes, and only a rollback of the
// whole save leaves none. The condition on ?23 is true for any value; it is there to make the
// statement refer to that parameter.
TEST_F(SupplyRequestTest, ASaveFailingAtItsSecondLineWritesNothingAndKeepsTheLines)
{
    // The logbook takes the first line, then fails on the second.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseLogBook\" (\"RequestNum\", \"IDNum\", \"RevenueID\", \"ItemID\") "
                       "VALUES ('CS' || ?4, ?2, ?10, ?4);\n"
                       "SELECT CASE WHEN ?4 = '1002' THEN abs(-9223372036854775807 - 1) ELSE 'CS' || ?4 END AS RequestNum "
                       "WHERE ?23 IS NULL OR ?23 IS NOT NULL;"));
    EXPECT_TRUE(entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("2"));
        line(form, QStringLiteral("1002"), QStringLiteral("1"));
        doctorAndNurse();
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QStringLiteral("1001"));
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 1), QStringLiteral("1002"));
    }));
    // Unregistered before the first ASSERT, because a failing ASSERT returns at once and would
    // leave the failing procedure in place for later tests.
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"));
    ASSERT_FALSE(script.messages().isEmpty());
    // Just the beginning is compared, since the database's own error text follows it.
    EXPECT_TRUE(script.messages().last().startsWith(QLatin1String("Error while saving requested supplies.  ")))
        << script.messages().last().toStdString();
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Warning"));
    // The first line was inserted without an error, so zero shows that it was undone together with
    // the second.
    EXPECT_EQ(logged(), 0);
}

TEST_F(SupplyRequestTest, TheRequestFormPrintsAfterTheSaveWhereTheHospitalPrintsIt)
{
    // Switched on before the entry opens, because the caption of the save button already depends
    // on it.
    modStart::PrintPHCSRequest = true;
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("supplies.pdf"));
    EXPECT_FALSE(entry([&](frmCSREntry &form) {
        EXPECT_EQ(form.cmdMedOption[0]->text(), QStringLiteral("Save/&Print"));
        line(form, QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("FOR LEFT LEG"));
        line(form, QStringLiteral("1002"), QStringLiteral("1"));
        doctorAndNurse();
        // The viewer opens inside the click on Save, after the doctor and the signature, so it too
        // is arranged beforehand.
        expectViewer(shown, pdf);
        form.cmdMedOption[0]->click();
    }));
    // Put back before the ASSERTs, which would leave the switch on for other tests if they
    // returned early.
    modStart::PrintPHCSRequest = false;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("CSSR REQUEST FORM"));
    ASSERT_EQ(shown[0].values.size(), 13);
    EXPECT_EQ(shown[0].values[0].toString(), QStringLiteral("ORIGINAL COPY"));
    EXPECT_EQ(shown[0].values[8].toString(), QStringLiteral("CS"));
    EXPECT_EQ(shown[0].values[10].toString(), kNurse);
    // 0 marks the original; the reprint window passes 1 in this position together with DUPLICATE
    // COPY.
    EXPECT_EQ(shown[0].values[11].toInt(), 0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("CENTRAL SUPPLY REQUEST FORM - ORIGINAL COPY"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("ELASTIC BANDAGE 4 IN")));
    EXPECT_TRUE(text.contains(QLatin1String("MICROPORE TAPE 1 IN")));
    EXPECT_TRUE(text.contains(QLatin1String("FOR LEFT LEG")));
}

// A quantity left open in its box at Save is the supply requested: the line
// takes it as Enter would (priced by it), or the save stops on the box and
// writes nothing; the offered 1 is never requested in its place.
TEST_F(SupplyRequestTest, AQuantityLeftOpenAtSaveIsRequestedAsShownOrStopsTheSave)
{
    // The log book is not emptied between cases, so the counts below depend on the order: the
    // refused cases expect no rows and must come before the accepted one, which expects exactly
    // one.
    for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
        SCOPED_TRACE(c.what);
        script.clearShown();
        QString shown;
        entry([&](frmCSREntry &form) {
            type(form, QStringLiteral("1001"));
            ASSERT_EQ(form.mshflexEntry->Col(), int(frmCSREntry::colQuantity));
            ASSERT_TRUE(form.txtEntry->isVisible());
            testsupport::leaveOpen(form.txtEntry, c);
            // Kept as the box shows it after typing, which may differ from what the case typed, to
            // compare with the box after a refusal.
            shown = form.txtEntry->text();
            // A refused quantity stops the save with one message before any dialog, so the doctor
            // and the signature are arranged for the accepted case alone.
            if (c.refused)
                script.answer(ui::vbOK);
            else
                doctorAndNurse();
            form.cmdMedOption[0]->click();
            if (c.refused) {
                EXPECT_EQ(form.txtEntry->text(), shown);
            }
        });
        if (c.refused) {
            ASSERT_EQ(script.messages().size(), 1);
            EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("quantity"), 1))
                << script.messages().front().toStdString();
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RevenueID = 'CS'")), 0);
            continue;
        }
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RevenueID = 'CS'"));
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")).toDouble(), 3);
        // 3 x 12.5. An amount of 12.5 would mean that the offered 1 had been priced although 3 was
        // requested.
        EXPECT_EQ(rows.value(0, QStringLiteral("Amount")).toDouble(), 37.5);
    }
}

} // namespace

TEST_F(SupplyRequestTest, TheLinesAndTheirCodesReadWholeOnALaptop)
{
    QStringList cut;
    entry([&](frmCSREntry &form) {
        // One line without remarks and one with them, so that the remarks column holds text to be
        // measured too.
        line(form, QStringLiteral("1001"), QStringLiteral("2"));
        line(form, QStringLiteral("1002"), QStringLiteral("1"), QStringLiteral("FOR DRESSING"));
        cut = testsupport::cutTextsOnALaptop(form);
    });
    // Compared with an empty list instead of testing for emptiness, so that a failure shows which
    // texts were cut.
    EXPECT_EQ(cut, QStringList{}) << cut.join(u'\n').toStdString();
}

// The code step's reads when the database does not answer (the cash-basis
// and restricted-item questions of a QEV patient): the supply is neither
// taken nor refused as restricted on a question nobody answered, and the
// nurse reads the words and title every window gives a busy database, not
// the entry's own "Error While Selecting Supply.". Enter again asks anew.
TEST_F(SupplyRequestTest, ACodeReadTheDatabaseDoesNotAnswerIsToldInItsOwnWords)
{
    modStart::ClientName = QStringLiteral("QEV");
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 0 WHERE IDNum = ?"), {kIdNum});
    db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unrestricted = 0 WHERE ItemID = '1001'"));
    // Each word picks out the statement to fail by a column it contains: first the question about
    // the patient, then the one about the item. The patient and item are set up as restricted so
    // that both questions matter.
    for (const char *needle : {"OkeyNS", "Unrestricted"}) {
        SCOPED_TRACE(needle);
        script.clearShown();
        entry([&](frmCSREntry &form) {
            script.answer(ui::vbOK);
            {
                // The fault lasts as long as this object, and the inner block ends it before the
                // second try, which has to reach a working database.
                testsupport::FaultAtStatement fault(db.connection(), QLatin1String(needle), db::FaultKind::LockTimeout);
                type(form, QStringLiteral("1001"));
                // Exactly one statement must have met the fault; zero would mean that the code
                // step no longer runs a statement with this word and the case proves nothing.
                EXPECT_EQ(fault.met(), 1) << fault.texts().join(u'\n').toStdString();
            }
            ASSERT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();
            EXPECT_TRUE(script.messages()[0].startsWith(QLatin1String("The database is busy"))) << script.messages()[0].toStdString();
            EXPECT_TRUE(script.messages()[0].endsWith(QLatin1String("Please notify your IT department."))) << "not the boundary's words";
            // No description, so the item was not taken while the question stood unanswered.
            EXPECT_TRUE(form.mshflexEntry->TextMatrix(1, 2).isEmpty());

            script.clearShown();
            script.answer(ui::vbOK);
            type(form, QStringLiteral("1001"));
            // The restriction is now reported, which is possible only if the second Enter read the
            // database again instead of keeping the failed answer.
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients.")});
        });
    }
    modStart::ClientName.clear();
}

namespace {

// A quantity typed over the offered one and left without Enter, by a click,
// an arrow key or a scroll of the grid, is the supply requested: the line
// takes it as Enter takes it. Tab keeps the keyboard in the entry.
TEST_F(SupplyRequestTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    std::vector<testsupport::NumberCellCase> table;
    // One row for the shared check: a name, how to open the entry with the quantity box showing,
    // the line and column of the number, another column to leave for, what is typed and what the
    // cell should hold afterwards.
    table.push_back({"the supplies request",
                     [&](const auto &step) {
                         entry([&](frmCSREntry &form) {
                             type(form, QStringLiteral("1001"));
                             // The step runs inside the callback, while the entry is open and the
                             // box stands on the quantity with 1 offered.
                             step(*form.mshflexEntry, *form.txtEntry);
                         });
                     },
                     1, frmCSREntry::colQuantity, frmCSREntry::colDescription, QStringLiteral("3"), QStringLiteral("3")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

// The same supply requested at another station while she was in the doctor's
// and the signature's dialogs: the save asks again inside its one trip,
// writes nothing, and tells her as the pick's check does; her lines stay.
TEST_F(SupplyRequestTest, TheSameSupplyRequestedAtAnotherStationSinceHerChecksIsNotRequestedTwice)
{
    EXPECT_TRUE(entry([&](frmCSREntry &form) {
        line(form, QStringLiteral("1001"), QStringLiteral("2"));
        script.onModal(QStringLiteral("frmRequestingDoctor"), [this](QDialog &dialog) {
            // Inserted from within the doctor's dialog, which falls after the check made when the
            // code was typed and before the save writes. Inserted any earlier, the code itself
            // would have been refused and Save never reached.
            db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                      QVariantMap{{"RequestNum", "CS-OTHER"}, {"IDNum", kIdNum}, {"RevenueID", "CS"}, {"ItemID", "1001"},
                                  {"RequestDate", "2026-12-12 09:58:00"}, {"RecordStatus", ""}, {"StationID", "4SW"}});
            auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
            typeRequestingDoctor(doctor, QStringLiteral("D0101"));
            doctor.cmdOK->click();
        });
        signs();
        // For the message that Save brings after the signature.
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmCSREntry::colCode), QStringLiteral("1001"));
    }));
    // The wording begins like the refusal at the code step and gives the other request's time,
    // 9:58, then adds that nothing was saved.
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("The same exam had been requested at 12/12/2026 9:58:00 AM and it is pending. "
                                         "Nothing was saved; your entries are still on the screen.")});
    // The one row is the other station's; a second would be hers, written in spite of the refusal.
    EXPECT_EQ(logged(), 1);
}

} // namespace
