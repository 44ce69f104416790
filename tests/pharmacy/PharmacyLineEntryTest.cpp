/*
 * Drives the medicine request form through its one entry box: a code, a dosage, a quantity,
 * remarks and the STAT mark are typed in turn, and Enter takes each into the grid cell under the
 * cursor. A test first arranges settings and table rows, then opens the form through entry(),
 * types with type() and reads back cells, cursor and messages. Message boxes and dialogs open
 * inside the key press, so their answers must be queued in script before the key is sent. The
 * modStart values are static and outlive a form, so tables of cases that change them reset them
 * between cases.
 */
#include "pharmacy/PharmacyFixture.h"
#include "support/CellLeaveWays.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "lookups/LookupValues.h"
#include "pharmacy/frmPHEntry.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"
#include "startup/modStartSettings.h"
#include "support/SaveFaults.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

// The constructor stocks the four medicines and sets up the drug components, and the destructor
// drops them again. GoogleTest builds a new fixture for each test, so both happen around every one
// of them.
class PharmacyLineEntryTest : public PharmacyTest
{
protected:
    PharmacyLineEntryTest()
    {
        // The pharmacy's medicines (L01); one still held in the ward's own
        // cupboard (L11), one out of use, one high alert and kept cold.
        pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0);
        // The final 8 is what the ward still holds, and Enter refuses the item for it. Tests that
        // need 3002 to get past that check turn on NurseRequestWhenZeroStock first.
        pharmacyItem("3002", "CAPTOPRIL 25 MG TAB", "A", 100, 100, 8);
        pharmacyItem("3003", "RANITIDINE 150 MG TAB", "I", 9, 100, 0);
        pharmacyItem("3004", "INSULIN REGULAR 100 IU/ML VIAL", "A", 480, 20, 0, {{"HighAlert", 1}, {"Refrigerated", 1}});
        useDrugComponents();
    }
    ~PharmacyLineEntryTest() override { dropDrugComponents(); }

    // Opens the form for the test patient, runs act while it is open and unloads it afterwards.
    // Cases that call this in a loop count on the unload, since each expects to start with an
    // empty first line.
    void entry(const std::function<void(frmPHEntry &)> &act)
    {
        // Registered before showModal below, which does not return until the form is closed. The
        // handler is therefore the only place where act can work on the open form.
        script.onModal(QStringLiteral("frmPHEntry"), [&](QDialog &form) {
            act(static_cast<frmPHEntry &>(form));
            // Without closing the form here, showModal would keep waiting after act is done.
            testsupport::closeUnasked(form);
        });
        frmPHEntry &form = ui::form<frmPHEntry>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        form.lvwDepartments->addItem(QStringLiteral("EM3MW"), {QStringLiteral("MEDICAL WARD MEDICINES")});
        ui::showModal(form);
        ui::unload<frmPHEntry>();
    }

    // Replaces the whole text of the box and sends a single key, so the characters themselves
    // arrive without key presses. A test of what the box accepts while typing has to send them one
    // by one instead. Empty text with Home or End just moves the cursor.
    static void type(frmPHEntry &form, const QString &text, int key = Qt::Key_Return)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key(key));
    }

    // Reads what the grid shows, with row 1 as the first line. The unit price and the generic mark
    // are read through form.lines() instead.
    static QString cell(frmPHEntry &form, int col, int row = 1) { return form.mshflexEntry->TextMatrix(row, col); }

    /// The next dosage search picks its first line.
    void picksFirstDosage()
    {
        // Must be called before the dosage is typed, because the search opens while Enter is being
        // handled.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
    }
};

// Each case opens a new form, types one code and expects one message, with the code and
// description of the line still empty. What a case arranges is taken back after its form is
// closed, so that the next case meets only its own obstacle.
TEST_F(PharmacyLineEntryTest, TheCodeIsRefusedInOrder)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *code;
        QString message;
        bool typingKept; // the box keeps what was typed; otherwise the line is cleared
        std::function<void(frmPHEntry &)> onForm = {}; // lines already on the form
        int row = 1;                                    // the line typed on
        // A yes/no question ends in a refusal only when it is answered No, so those cases set
        // vbNo. The default just closes a plain notice.
        int answer = ui::vbOK;
    };
    // The patient is a PhilHealth member, whose medicines must be on the
    // PNF list where the hospital checks it.
    const auto pnfMember = [this](bool noBypass) {
        // Two cases call this, and without the delete the second would add another row for the
        // same patient.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster2 WHERE HospNum = ?"), {kHospNum});
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"), QVariantMap{{"HospNum", kHospNum}, {"Philhealth", "1"}});
        setting(QStringLiteral("CheckPNF"), true);
        // Decides between the two PNF cases: on, the item is refused outright; off, the nurse is
        // asked whether to continue.
        setting(QStringLiteral("NoPNFByPass"), noBypass);
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET PNF = 0 WHERE ItemID = '3001'"));
    };
    // An empty status without a process date makes a pending request, and X with a date one that
    // was processed. Both use the number PH-T1, by which the row is deleted after the case.
    const auto logged = [this](const char *status, const QString &requested, const QVariant &processed) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", "PH-T1"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "3001"},
                              {"RequestDate", requested}, {"RecordStatus", status}, {"ProcessDate", processed}});
    };
    const Case cases[] = {
        {"restricted for a cash-basis patient at QEV",
         [this] {
             // Three things come together for this refusal: the client QEV, a patient with OkeyNS
             // at 0 and an item that is not unrestricted.
             modStart::ClientName = QStringLiteral("QEV");
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = 0 WHERE IDNum = ?"), {kIdNum});
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unrestricted = 0 WHERE ItemID = '3001'"));
         },
         "3001", QStringLiteral("This ITEM/SERVICE/EXAM is restricted for cash basis patients."), true},
        {"still in the ward's cupboard", {}, "3002", QStringLiteral("Stock is not yet ZERO(0)."), false},
        {"unknown", {}, "9999", QStringLiteral("Code does not exist."), true},
        {"out of use", {}, "3003", QStringLiteral("Item is inactive. Please check build file of items."), false},
        {"not in the formulary where the ward checks it",
         [this] {
             setting(QStringLiteral("NurseCheckPNF"), true);
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET PNF = 0 WHERE ItemID = '3001'"));
         },
         "3001", QStringLiteral("Item cannot be requested because it is tagged as Non-PNDF."), true},
        {"no stock where the hospital counts it",
         [this] {
             // Whatever its name suggests, this setting is switched on for the case where an item
             // without stock is refused. The stock rows deleted here stay away for the later
             // cases, which still reach their own messages because the setting is off again by
             // then.
             setting(QStringLiteral("NurseAllowZeroOnHand"), true);
             db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE ItemID = '3001'"));
         },
         "3001", QStringLiteral("There is no stock left for AMLODIPINE 5 MG TAB. The system can't process the specified item."),
         false},
        {"already on another line", {}, "3001",
         QStringLiteral("Can't request the same medicine. Please check previous requests."), false,
         [](frmPHEntry &form) {
             form.mshflexEntry->setRows(3);
             form.lines().set(1, &pharmacyEntry::Line::code, QStringLiteral("3001"));
             form.mshflexEntry->setTextMatrix(2, 0, QStringLiteral("2"));
             form.mshflexEntry->setRow(2);
         },
         2},
        {"still pending", [&] { logged("", QStringLiteral("2026-12-12 08:00:00"), QVariant()); }, "3001",
         QStringLiteral("The same exam had been requested at ") +
             lookups::dateText(QDateTime(QDate(2026, 12, 12), QTime(8, 0))) + QStringLiteral(" and it is pending."),
         false},
        {"processed today, not to be repeated",
         [&] { logged("X", QStringLiteral("2026-12-12 07:00:00"), QStringLiteral("2026-12-12 09:00:00")); }, "3001",
         QStringLiteral("A request for this item was processed today at ") +
             lookups::dateText(QDateTime(QDate(2026, 12, 12), QTime(9, 0))) + QStringLiteral(". Do you wish to repeat it?"),
         false, {}, 1, ui::vbNo},
        {"off the PNF list of a PhilHealth member, no bypass",
         [&] { pnfMember(true); }, "3001", QStringLiteral("Item is not under PNF list."), true},
        {"off the PNF list of a PhilHealth member, not continued",
         [&] { pnfMember(false); }, "3001", QStringLiteral("Item is not under PNF list. Would you like to continue?"),
         true, {}, 1, ui::vbNo},
        {"issued before and not all given yet",
         [this] {
             // Of the 4 issued only 1 was given, so 3 are still open and the same medicine may not
             // be requested again.
             modStart::ValidateUnusedMedClearance = true;
             db.insert(QStringLiteral("STATION..tbNursePatientMedicines"),
                       QVariantMap{{"IDNum", kIdNum}, {"RequestNum", "PH-T2"}, {"ItemID", "3001"}, {"Quantity", 4},
                                   {"Administered", 1}});
         },
         "3001",
         QStringLiteral("Please administer previously requested medicines before requesting again. \r\n"
                        "Please check list of medicines for this patient."),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The script keeps collecting messages, so without this the list compared below would
        // still hold those of earlier cases.
        script.clearShown();
        if (c.arrange)
            c.arrange();
        entry([&](frmPHEntry &form) {
            if (c.onForm)
                c.onForm(form);
            // Queued before Enter, since the message box is answered while the key press is still
            // being handled.
            script.answer(c.answer);
            type(form, QLatin1String(c.code));
            // Comparing the whole list also shows that the first refusal ends the checks: a second
            // message would fail the case.
            EXPECT_EQ(script.messages(), QStringList{c.message});
            EXPECT_EQ(form.txtEntry->text(), c.typingKept ? QLatin1String(c.code) : QString());
            EXPECT_TRUE(cell(form, 1, c.row).isEmpty());
            EXPECT_TRUE(cell(form, 2, c.row).isEmpty());
        });
        // Taken back after every case, whether or not that case set it. A condition left on could
        // refuse the next code first and with the wrong message.
        modStart::ClientName.clear();
        setting(QStringLiteral("NurseCheckPNF"), false);
        setting(QStringLiteral("NurseAllowZeroOnHand"), false);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'PH-T1'"));
        modStart::ValidateUnusedMedClearance = false;
        setting(QStringLiteral("CheckPNF"), false);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyNS = NULL WHERE IDNum = ?"), {kIdNum});
        // Has no item condition, so it resets whichever item a case had changed.
        db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unrestricted = 1, PNF = 1"));
    }
}

// All cases enter 3002, which sells at 100, and differ only in what raises or replaces that price.
TEST_F(PharmacyLineEntryTest, AnAcceptedItemIsPricedAndTheCursorMovesOn)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString price;
    };
    const Case cases[] = {
        {"the selling price", {}, QStringLiteral("100")},
        {"35 % more at station 3D",
         [this] {
             // The markup case sets both the station and the setting: 100 and 35 % of it make 135.
             modStart::StationID = QStringLiteral("3D");
             setting(QStringLiteral("AllowNurseRequestPHMarkUp"), true);
         },
         QStringLiteral("135")},
        {"a company price",
         [this] {
             // Three parts give the price of 80: company prices switched on, an account on the
             // patient, and a price row for the item.
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
             db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"), QVariantMap{{"ItemID", "3002"}, {"ClassCode", "20"}, {"CompanyPrice", 80}});
         },
         QStringLiteral("80")},
        {"a company account, no company price: the selling price",
         [this] {
             // Relies on the case before it, which left the account C0042 on the patient. Only the
             // price row is removed, so keep these two in this order.
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCompanyPrice"));
         },
         QStringLiteral("100")},
    };
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set back before each arrangement, so the 3D markup does not carry over into the company
        // prices.
        modStart::StationID = QStringLiteral("3MW");
        setting(QStringLiteral("AllowNurseRequestPHMarkUp"), false);
        modStart::IsCompanyPrice = false;
        if (c.arrange)
            c.arrange();
        entry([&](frmPHEntry &form) {
            type(form, QStringLiteral("3002"));
            EXPECT_EQ(cell(form, 2), QStringLiteral("CAPTOPRIL 25 MG TAB"));
            EXPECT_EQ(form.lines().line(1).unitPrice, c.price);
            // No quantity has been typed yet, and the amount already shows the price of one.
            EXPECT_EQ(cell(form, 5), c.price);
            EXPECT_EQ(form.lines().line(1).generic, QStringLiteral("0"));
            EXPECT_EQ(cell(form, 9), QStringLiteral("N"));
            // The cursor passes over the description, which the code has just filled in.
            EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colFrequency));
        });
    }
    modStart::StationID = QStringLiteral("3MW");
}

// Takes one line from its code to its STAT mark and on to the next line, checking the amount and
// the cursor on the way.
TEST_F(PharmacyLineEntryTest, DosageAndQuantityPriceTheLineAndTheKeysMove)
{
    entry([&](frmPHEntry &form) {
        type(form, QStringLiteral("3001"));
        // The dosage's frequency is the quantity, priced at once.
        picksFirstDosage();
        type(form, QStringLiteral("TID"));
        EXPECT_EQ(cell(form, 3), QStringLiteral("TID"));
        EXPECT_EQ(cell(form, 4), QStringLiteral("3"));
        // The picked dosage gives 3 a day, and 3 at 12.5 make 37.5.
        EXPECT_EQ(cell(form, 5), QStringLiteral("37.5"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colQuantity));
        // Quantities: none, a half, then two.
        for (const char *bad : {"0", "1/2"}) {
            // Each refused quantity shows its own message box and needs its own answer. The cursor
            // stays, so the next attempt goes into the same cell.
            script.answer(ui::vbOK);
            type(form, QLatin1String(bad));
            EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colQuantity)) << bad;
        }
        type(form, QStringLiteral("2"));
        // 2 at 12.5: the typed quantity replaces the 3 from the dosage, and the amount follows it.
        EXPECT_EQ(cell(form, 5), QStringLiteral("25"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colRemarks));
        // Home goes back over locked columns; End never passes Remarks.
        type(form, QString(), Qt::Key_Home);
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colQuantity));
        type(form, QString(), Qt::Key_End);
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colRemarks));
        type(form, QString(), Qt::Key_End);
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colRemarks));
        type(form, QStringLiteral("AFTER MEALS"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colStat));
        script.answer(ui::vbOK);
        type(form, QStringLiteral("X"));
        // The refused X leaves the N that the line was given along with its code.
        EXPECT_EQ(cell(form, 9), QStringLiteral("N"));
        type(form, QStringLiteral("Y"));
        EXPECT_EQ(cell(form, 9), QStringLiteral("Y"));
        // The heading, the finished line and a new one. Taking the STAT mark is what adds the new
        // line and puts the cursor on its code.
        EXPECT_EQ(form.mshflexEntry->Rows(), 3);
        EXPECT_EQ(form.mshflexEntry->Row(), 2);
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colCode));
    });
    // The full list in order, which also shows that the accepted entries and the Home and End
    // moves gave no message.
    EXPECT_EQ(script.messages(), (QStringList{"Quantity should be greater than zero(0).",
                                              "You are only allowed to enter whole number for quantity.",
                                              "Invalid entry. Please enter <Y> STAT and <N> Non STAT."}));
}

// If the price lookup fails, nothing of the line may remain. Half a line, such as a code without
// its price, would look like an item that had been accepted.
TEST_F(PharmacyLineEntryTest, AFailureWhilePricingIsToldAndLeavesTheLineAsBeforeEnter)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    // Company prices and an account on the patient send the pricing to the procedure that is
    // replaced below.
    modStart::IsCompanyPrice = true;
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
    db::registerStandInProcedure(
        QStringLiteral("INVENTORY..sp_Get_CompanyPrice"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("Could not find stored procedure 'sp_Get_CompanyPrice'."));
        },
        2);
    // Runs however the test ends, so the failing procedure cannot reach the tests that follow.
    auto restore = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("INVENTORY..sp_Get_CompanyPrice")); });
    entry([&](frmPHEntry &form) {
        script.answer(ui::vbOK);
        type(form, QStringLiteral("3002"));
        // Guards the [0] below. ASSERT leaves only this lambda, so entry() still closes and
        // unloads the form.
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].contains(QStringLiteral("Could not find stored procedure 'sp_Get_CompanyPrice'.")))
            << script.messages()[0].toStdString();
        // Starts at 1 because column 0 holds the line number, which is not part of what Enter
        // fills in.
        for (int col = 1; col < form.mshflexEntry->Cols(); ++col)
            EXPECT_TRUE(cell(form, col).isEmpty()) << col;
        EXPECT_EQ(form.mshflexEntry->Rows(), 2);
    });
}

// Every case is a starting cell, a key and the cell it must end in. The grid has two lines, the
// first filled and the second blank but for its number, so the upper and lower ends are both
// covered.
TEST_F(PharmacyLineEntryTest, TheArrowKeysMoveAndReloadTheBoxFromItsCellOrKeepTheTyping)
{
    struct Case
    {
        const char *name;
        int row, col, key;
        int toRow, toCol;
    };
    const Case cases[] = {
        {"up from the second line", 2, 3, Qt::Key_Up, 1, 3},
        {"up on the first line stays", 1, 3, Qt::Key_Up, 1, 3},
        {"down to the last line", 1, 4, Qt::Key_Down, 2, 4},
        {"down on the last line stays", 2, 4, Qt::Key_Down, 2, 4},
        {"left stays", 1, 6, Qt::Key_Left, 1, 6},
        {"right stays", 1, 3, Qt::Key_Right, 1, 3},
        {"home skips the description back to the code", 1, 3, Qt::Key_Home, 1, 1},
        {"end from the code skips the description", 1, 1, Qt::Key_End, 1, 3},
        {"end from the quantity skips the amount", 1, 4, Qt::Key_End, 1, 6},
    };
    entry([&](frmPHEntry &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        grid.setRows(3);
        grid.setTextMatrix(1, 0, QStringLiteral("1"));
        // Put in directly, so none of the checks behind Enter run and the test needs no answers.
        form.lines().put(1, {QStringLiteral("3001"), QStringLiteral("AMLODIPINE 5 MG TAB"), QStringLiteral("OD"),
                             QStringLiteral("2"), QStringLiteral("25"), QStringLiteral("AM"), QStringLiteral("N"), {}, {},
                             QStringLiteral("0"), QStringLiteral("12.5")});
        grid.setTextMatrix(2, 0, QStringLiteral("2"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Places the cursor anew, so no case depends on where the one before it ended.
            clickCell(form.mshflexEntry, c.row, c.col);
            type(form, QStringLiteral("TYPED"), c.key);
            EXPECT_EQ(grid.Row(), c.toRow);
            EXPECT_EQ(grid.Col(), c.toCol);
            // A key that moved the cell shows the new cell's text; one with
            // nowhere to go leaves the typing where it was.
            const bool moved = c.toRow != c.row || c.toCol != c.col;
            EXPECT_EQ(form.txtEntry->text(), moved ? grid.TextMatrix(c.toRow, c.toCol) : QStringLiteral("TYPED"));
        }
        // The moves have dropped TYPED without writing it into the cell.
        EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("OD"));
    });
    EXPECT_TRUE(script.messages().isEmpty());
}

// The notice is for information only: after it is closed, the item is entered as usual.
TEST_F(PharmacyLineEntryTest, AZPackageItemForAZPackagePatientIsNoticedAndEntered)
{
    setting(QStringLiteral("NurseCheckZPDFirstPackage"), true);
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    // The form asks by the patient's hospital number.
    db.insert(QStringLiteral("STATION..tbNurseZPackagePatient"),
              QVariantMap{{"HospNum", kHospNum}, {"PackageCode", "PD1"}, {"LastPDTransaction", "12/11/2026 08:00 AM"}});
    // Marks 3002 as an item of the package. 3001 gets no such row, which is why it passes without
    // a notice.
    db.insert(QStringLiteral("CAPD..tbcapdware_Invent"), QVariantMap{{"ItemID", "3002"}, {"TransType", "ZPACKAGE AND CASERATE"}});
    entry([&](frmPHEntry &form) {
        EXPECT_TRUE(form.ZPackagePatient);
        // An item outside the package says nothing.
        type(form, QStringLiteral("3001"));
        EXPECT_TRUE(script.messages().isEmpty());
        // Goes from the frequency back over the description to the code, so 3002 is typed over
        // 3001 on the same line.
        type(form, QString(), Qt::Key_Home);
        script.answer(ui::vbOK);
        type(form, QStringLiteral("3002"));
        EXPECT_EQ(cell(form, 2), QStringLiteral("CAPTOPRIL 25 MG TAB"));
    });
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("This patient is under PD First Package Z-Package and receives 3x bags per day "
                                         "from Philhealth.\r\nNote: Patient Last Transaction: 12/11/2026 08:00 AM")});
}

// The item carries both tags, and the two must be told in a single dialog. Its text is copied out
// while the dialog is open and compared after the form is gone; had no dialog appeared, it would
// be empty and the comparison would fail.
TEST_F(PharmacyLineEntryTest, AHighAlertColdItemGetsOneNotice)
{
    modStart::HighAlert = true;
    QString notice;
    entry([&](frmPHEntry &form) {
        script.onModal(QStringLiteral("frmMessage"), [&notice](QDialog &dialog) {
            notice = static_cast<frmMessage &>(dialog).lblMessage->text();
            // This answer lets the item in, as the code found in the line afterwards shows.
            static_cast<frmMessage &>(dialog).cmdOption[1]->click();
        });
        type(form, QStringLiteral("3004"));
        EXPECT_EQ(cell(form, 1), QStringLiteral("3004"));
    });
    EXPECT_EQ(notice, QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!"));
}

// Where the hospital allows fractions, the quantity box takes "1/2" typed
// key by key and Enter takes it too: the line is priced by the half, never
// told that the half is no quantity.
TEST_F(PharmacyLineEntryTest, AHalfIsAQuantityWhereTheHospitalAllowsFractions)
{
    // Fractions are allowed in two places, this setting and the limits of the ui below. The other
    // two limits are passed on unchanged.
    setting(QStringLiteral("NurseAllowDecimalQty"), true);
    ui::setHospitalLimits({ui::hospitalLimits().quantity, ui::hospitalLimits().amount, true});
    entry([&](frmPHEntry &form) {
        type(form, QStringLiteral("3001"));
        picksFirstDosage();
        type(form, QStringLiteral("TID"));
        ASSERT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colQuantity));
        // The keys that follow are added to what the box holds, so the old text has to be selected
        // for them to replace it.
        form.txtEntry->selectAll();
        QTest::keyClicks(form.txtEntry, QStringLiteral("1/2"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1/2"));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        // The cell keeps the fraction as it was typed, while the amount is worked out from its
        // value: half of 12.5 is 6.25.
        EXPECT_EQ(cell(form, 4), QStringLiteral("1/2"));
        EXPECT_EQ(cell(form, 5), QStringLiteral("6.25"));
        EXPECT_EQ(form.mshflexEntry->Col(), int(frmPHEntry::colRemarks));
    });
    EXPECT_TRUE(script.messages().isEmpty());
    // The limits belong to the whole ui, not to the form, so they are set back to their defaults
    // here.
    ui::setHospitalLimits({});
}

// Where the hospital has unadministered medicines cleared before a new
// request, the code's Enter first brings the pharmacy's postings into the
// patient's medicine list: a save of its own, swept with every fault at each
// statement. The posted captopril lands in the list once, or nothing does
// and the nurse is told so with the code still in her box.
TEST_F(PharmacyLineEntryTest, TheMedicineListBroughtUpToDateAtEnterIsToldAsItEndedAndStoredOnce)
{
    modStart::InstallErrorReporter();
    modStart::ValidateUnusedMedClearance = true;
    const auto restore = qScopeGuard([] { modStart::ValidateUnusedMedClearance = false; });
    // The pharmacy's posting that has to reach the medicine list: 2 of 3002, with status X.
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH-T3"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "3002"}, {"Quantity", 2},
                          {"RequestDate", "2026-12-11 08:00:00"}, {"RecordStatus", "X"}});
    // Points to the form only while one is open. It is cleared before entry() unloads the form,
    // and typingKept tests it before use.
    frmPHEntry *form = nullptr;
    // The sweep repeats the save many times, so it is given the parts separately: how to open the
    // form, fill it, start the save, count what was stored and tell whether the typing is still
    // there.
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Medicine list at the code's Enter");
    kind.inWindow = [&](const std::function<void()> &step) {
        // Each step begins before the posting reached the list.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"), {kIdNum});
        entry([&](frmPHEntry &opened) {
            form = &opened;
            step();
            form = nullptr;
        });
    };
    // The code typed is 3001 while the posting is for 3002, so a row counted for 3002 can only
    // come from the update of the list.
    kind.fill = [&] { form->txtEntry->setText(QStringLiteral("3001")); };
    kind.clickSave = [&] { QTest::keyClick(form->txtEntry, Qt::Key_Return); };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNursePatientMedicines"), QStringLiteral("IDNum = ? AND ItemID = '3002'"), {kIdNum});
    };
    // The code must still be in the box and not yet in the line, so that the nurse can simply
    // press Enter again.
    kind.typingKept = [&] { return form && form->txtEntry->text() == QLatin1String("3001") && cell(*form, 1).isEmpty(); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

namespace {

// A quantity typed over the frequency's and left without Enter, by a click,
// an arrow key or a scroll of the grid, goes into its line as Enter takes
// it, priced by it. Tab keeps the keyboard in the entry.
TEST_F(PharmacyLineEntryTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    // The dosage TID first fills the quantity with 3, and the 2 typed over it must be what the
    // line ends up with. The two numbers differ, so a cell that kept its old quantity is noticed.
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"the medicine request",
                     [&](const auto &step) {
                         // Brings a new form to its quantity cell and hands the grid and the box
                         // to the step, so each way of leaving starts from the same state.
                         entry([&](frmPHEntry &form) {
                             type(form, QStringLiteral("3001"));
                             picksFirstDosage();
                             type(form, QStringLiteral("TID"));
                             step(*form.mshflexEntry, *form.txtEntry);
                         });
                     },
                     1, frmPHEntry::colQuantity, frmPHEntry::colDescription, QStringLiteral("2"), QStringLiteral("2")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

} // namespace
