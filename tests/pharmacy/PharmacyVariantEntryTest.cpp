// The pharmacy request entries with a route or a typed dosage: their
// columns, the Code step on both, the keys and the line numbers.

#include "pharmacy/PharmacyFixture.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>

#include <type_traits>

namespace pharmacyVariantEntry {

// Chosen at run time by the tests that run one scenario over both forms. The expectations then
// branch on it, mostly for column 4, which holds the Route on one form and the Dosage on the
// other.
enum class Variant { Route, Dosage };

// Used in SCOPED_TRACE, so that a failure inside a shared loop says which form it came from.
const char *variantName(Variant variant)
{
    return variant == Variant::Route ? "route entry" : "dosage entry";
}

// Each test drives a real modal form. The test hands open() or entry() a callback, the form is
// shown, the callback types and checks while it is up, and the call comes back once the form is
// closed and unloaded. Settings in modStart live outside the fixture, so what a test changes there
// has to be put back by the test, the constructor or the destructor.
class PharmacyVariantEntryTest : public PharmacyTest
{
protected:
    PharmacyVariantEntryTest()
    {
        // The pharmacy's medicines: one given by mouth, one still in the
        // ward's own cupboard, one out of use, one kept cold and of high
        // alert without a route in the item master.
        pharmacyItem("3001", "AMLODIPINE 5 MG TAB", "A", 12.5, 100, 0, {{"Route", "PO"}});
        // After the price come the pharmacy's stock and the ward's own. The 8 left on the ward is
        // what makes the Code step refuse this medicine, while the others have 0 there.
        pharmacyItem("3002", "CAPTOPRIL 25 MG TAB", "A", 100, 100, 8, {{"Route", "PO"}});
        pharmacyItem("3003", "RANITIDINE 150 MG TAB", "I", 9, 100, 0, {{"Route", "IV"}});
        // With no Route given here, the route entry must leave its Route cell blank. The two flags
        // together give the wording of the high alert notice.
        pharmacyItem("3004", "INSULIN REGULAR 100 IU/ML VIAL", "A", 480, 100, 0, {{"HighAlert", 1}, {"Refrigerated", 1}});
        useDrugComponents();
        // Off by default, so that tests typing 3004 need not answer the notice. The one test about
        // the notice turns it on after this has run.
        modStart::HighAlert = false;
    }
    ~PharmacyVariantEntryTest() override
    {
        dropDrugComponents();
        // The column layout test turns this on and leaves it on, so it is put back here for the
        // tests that follow.
        modStart::PHQtyBaseFrequency = false;
    }

    // Shows one form type modally and runs act on it. The order matters: the handler is registered
    // first, the patient and the department are filled in next, and showModal comes last because
    // it does not return until the form is closed. act is captured by reference, which holds
    // because the handler runs before open returns.
    template <typename Form>
    void open(const std::function<void(PharmacyEntryForm &)> &act)
    {
        // The script finds the form by this name. A form type that matches neither of the first
        // two tests takes the dosage entry's name, so a further form needs its own arm here.
        const QString name = std::is_same_v<Form, frmPHEntrywithRouting> ? QStringLiteral("frmPHEntrywithRouting")
                             : std::is_same_v<Form, frmPHEntry>          ? QStringLiteral("frmPHEntry")
                                                                          : QStringLiteral("frmPHEntrywithDosage");
        script.onModal(name, [&](QDialog &form) {
            act(static_cast<PharmacyEntryForm &>(form));
            // Runs after act even when act leaves lines on the form, and puts no question about
            // unsaved lines. Tests can therefore compare the list of messages exactly without
            // counting the closing.
            testsupport::closeUnasked(form);
        });
        Form &form = ui::form<Form>();
        form.Patient = patient();
        form.setIdNum(kIdNum);
        form.setHospNum(kHospNum);
        form.lvwDepartments->addItem(QStringLiteral("EM3MW"), {QStringLiteral("MEDICAL WARD MEDICINES")});
        ui::showModal(form);
        // The loops open the same form type many times, so the form is unloaded after each showing
        // and the next case does not carry on with the lines of the last.
        ui::unload<Form>();
    }

    // Turns the run-time variant into the template argument open() needs. The plain entry cannot
    // be reached this way; a test that wants it calls open<frmPHEntry> itself.
    void entry(Variant variant, const std::function<void(PharmacyEntryForm &)> &act)
    {
        if (variant == Variant::Route)
            open<frmPHEntrywithRouting>(act);
        else
            open<frmPHEntrywithDosage>(act);
    }

    // Puts the whole text in the box at once and then presses one key, Enter unless told
    // otherwise. setText sends no key presses, so whatever the box does to single characters is
    // passed by; tests of that use QTest::keyClicks instead.
    static void type(PharmacyEntryForm &form, const QString &text, int key = Qt::Key_Return)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key(key));
    }

    // Row 0 holds the headings, so the default row 1 is the first request line.
    static QString cell(PharmacyEntryForm &form, int col, int row = 1) { return form.mshflexEntry->TextMatrix(row, col); }

    /// Whether the entry box lies over the cell once the cursor is on it.
    static bool boxOver(PharmacyEntryForm &form, int row, int col)
    {
        form.mshflexEntry->setRow(row);
        form.mshflexEntry->setCol(col);
        form.mshflexEntry_EnterCell();
        // isVisibleTo asks whether the box itself is hidden within the form, so the answer does
        // not depend on the form being on the screen.
        return form.txtEntry->isVisibleTo(&form);
    }

    /// Fills a line as the steps leave a complete one.
    static void completeLine(PharmacyEntryForm &form, int row, const QString &code)
    {
        // Writes the fields straight into the line, so no step runs and no message appears. Even a
        // code the Code step would refuse, such as 3002, can be placed this way.
        form.lines().change(row, [&](pharmacyEntry::Line &line) {
            line.code = code;
            line.description = QStringLiteral("MEDICINE ") + code;
            line.frequency = QStringLiteral("OD");
            line.quantity = QStringLiteral("1");
            line.amount = QStringLiteral("10");
        });
        // A complete line gets a blank one below it. The dosage is not filled in here and does not
        // hold the new line back: after two calls the grid has four rows on both entries, the
        // headings, two lines and a blank.
        form.AddEntryRowIfComplete(row);
    }
};

TEST_F(PharmacyVariantEntryTest, EachEntryLaysOutItsElevenColumns)
{
    struct Case
    {
        Variant variant;
        bool showAmount, hideAmount, hideStat;
        int amountWidth, statWidth;
    };
    // With IsShowAmount off the amount column is 0 wide, whether NurseHideCSPHRequestAmt is off,
    // as in the third case, or on, as in the fourth. Hiding the STAT column narrows it from 600 to
    // 1 rather than to 0.
    const Case cases[] = {
        {Variant::Route, true, false, false, 800, 600},
        {Variant::Dosage, true, false, false, 800, 600},
        {Variant::Route, false, false, true, 0, 1},
        {Variant::Dosage, true, true, true, 0, 1},
    };
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    // The quantity from the frequency locks nothing in these entries: the
    // dosage entry's save needs its Dosage column typed.
    modStart::PHQtyBaseFrequency = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << variantName(c.variant) << " amount " << c.showAmount << c.hideAmount
                                        << " stat hidden " << c.hideStat);
        modStart::IsShowAmount = c.showAmount;
        setting(QStringLiteral("NurseHideCSPHRequestAmt"), c.hideAmount);
        setting(QStringLiteral("NurseHidePHCSSTATCol"), c.hideStat);
        entry(c.variant, [&](PharmacyEntryForm &form) {
            const ui::FlexGrid &grid = *form.mshflexEntry;
            // A failed ASSERT returns from this callback alone. open() still closes and unloads
            // the form, and the loop goes on to the next case.
            ASSERT_EQ(grid.Cols(), 11);
            QStringList headers;
            for (int col = 0; col < grid.Cols(); ++col)
                headers << grid.TextMatrix(0, col).trimmed();
            const QString fourth = c.variant == Variant::Route ? QStringLiteral("Route") : QStringLiteral("Dosage");
            // STAT stands in the headings twice. Column 8 keeps the word in every case but is one
            // twip wide, while column 10 is the one the nurse sees and loses its heading when the
            // setting hides it.
            EXPECT_EQ(headers, (QStringList{"#", "Code", "Item Description", "Freq.", fourth, "Quantity", "Amount",
                                            "Remarks", "STAT", "", c.hideStat ? "" : "STAT"}));
            const int fourthWidth = c.variant == Variant::Route ? 800 : 1500;
            // Column 0 carries the line number but has no width, so the number can be read from
            // the grid's text and not on the screen.
            const int widths[] = {0, 800, 4900, 800, fourthWidth, 1000, c.amountWidth, 2200, 1, 1, c.statWidth};
            for (int col = 0; col < 11; ++col)
                EXPECT_EQ(grid.ColWidth(col), widths[col]) << "column " << col;

            type(form, QStringLiteral("3001"));
            ASSERT_EQ(cell(form, 2), QStringLiteral("AMLODIPINE 5 MG TAB"));
            // The box goes where the nurse types, never over a locked or a
            // one-twip working column.
            const bool dosage = c.variant == Variant::Dosage;
            // Column 4 takes the box on the dosage entry only, since on the route entry the Code
            // step fills it from the item. Column 10 takes it only while the STAT column is shown.
            const std::pair<int, bool> where[] = {{1, true}, {2, false}, {3, true}, {4, dosage}, {5, true},
                                                  {6, false}, {7, true}, {8, false}, {9, false}, {10, !c.hideStat}};
            for (const auto &[col, open] : where)
                EXPECT_EQ(boxOver(form, 1, col), open) << "column " << col;

            // Small letters stay small in the dosage only.
            form.mshflexEntry->setCol(dosage ? 4 : 7);
            form.mshflexEntry_EnterCell();
            form.txtEntry->clear();
            // Typed key by key so that the box's own handling of characters is at work. The
            // apostrophe is dropped on both entries: "1 tab'" ends as "1 tab" in the dosage and as
            // "1 TAB" in the route entry's remarks.
            QTest::keyClicks(form.txtEntry, QStringLiteral("1 tab'"));
            EXPECT_EQ(form.txtEntry->text(), dosage ? QStringLiteral("1 tab") : QStringLiteral("1 TAB"));
            form.mshflexEntry->setCol(7);
            form.mshflexEntry_EnterCell();
            form.txtEntry->clear();
            // On the dosage entry the box has just come from the Dosage column, so this also shows
            // that keeping small letters does not follow it to the remarks.
            QTest::keyClicks(form.txtEntry, QStringLiteral("after meals"));
            EXPECT_EQ(form.txtEntry->text(), QStringLiteral("AFTER MEALS"));
        });
    }
    // Checked after all four cases: neither the Code step nor moving and typing over the columns
    // may have brought up a message.
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(PharmacyVariantEntryTest, TheCodeStepWritesOrDiscardsTheLineOnBothEntries)
{
    struct Case
    {
        const char *name;
        // Runs before the form is opened, so that the form finds the settings and rows in place.
        // Left empty, the case uses the medicines as the constructor made them.
        std::function<void()> arrange;
        const char *code;
        QString message;             // empty: accepted without a word
        const char *description;     // the line's description after Enter; empty when not written
        const char *route;           // the route entry's route
        // Compared with both the Amount cell and the line's unit price. The two are the same right
        // after the Code step, before a frequency or quantity is entered.
        const char *price = "";
        bool typingKept = false;     // a refusal leaves what was typed in the box
    };
    const Case cases[] = {
        {"a medicine by mouth", {}, "3001", {}, "AMLODIPINE 5 MG TAB", "PO", "12.5"},
        {"no route in the item master", {}, "3004", {}, "INSULIN REGULAR 100 IU/ML VIAL", "", "480"},
        {"35 % more at station 3E",
         [this] {
             // The expected price is 12.5 x 1.35 = 16.875. The station is set back at the start of
             // the next case, and the setting is turned off after this one.
             modStart::StationID = QStringLiteral("3E");
             setting(QStringLiteral("AllowNurseRequestPHMarkUp"), true);
         },
         "3001", {}, "AMLODIPINE 5 MG TAB", "PO", "16.875"},
        // These entries give a company account its price for a medicine
        // chosen in the list only; a typed code keeps the selling price.
        {"a typed code on a company account",
         [this] {
             // The company price of 8 is there to show up if it were taken; the line must still
             // read 12.5. Of what is changed here, the loop turns back the IsCompanyPrice flag but
             // not the account number or the price row.
             modStart::IsCompanyPrice = true;
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = 'C0042' WHERE IDNum = ?"), {kIdNum});
             db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvCompanyPrice"));
             db.insert(QStringLiteral("INVENTORY..tbInvCompanyPrice"),
                       QVariantMap{{"ItemID", "3001"}, {"ClassCode", "20"}, {"CompanyPrice", 8}});
         },
         "3001", {}, "AMLODIPINE 5 MG TAB", "PO", "12.5"},
        // The ward's formulary check is the plain entry's.
        {"tagged non-PNDF where the ward checks it",
         [this] {
             setting(QStringLiteral("NurseCheckPNF"), true);
             db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET PNF = 0 WHERE ItemID = '3001'"));
         },
         "3001", {}, "AMLODIPINE 5 MG TAB", "PO", "12.5"},
        {"still in the ward's cupboard", {}, "3002", QStringLiteral("Stock is not yet ZERO(0)."), "", ""},
        {"unknown", {}, "9999", QStringLiteral("Code does not exist."), "", "", "", true},
        {"out of use", {}, "3003", QStringLiteral("Item is inactive. Please check build file of items."), "", ""},
        {"no stock where the hospital counts it",
         [this] {
             // Without its stock card the medicine has nothing on hand, and with this setting on
             // the Code step refuses it. The card is put back after the case.
             setting(QStringLiteral("NurseAllowZeroOnHand"), true);
             db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE ItemID = '3001'"));
         },
         "3001",
         QStringLiteral("There is no stock left for AMLODIPINE 5 MG TAB. The system can't process the specified item."),
         "", ""},
        {"still pending",
         [this] {
             // A request for the same patient and medicine with a blank RecordStatus counts as
             // pending. The expected message builds its time with lookups::dateText, so it follows
             // the program's date format instead of a copy of it.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "PH-T1"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "3001"},
                                   {"RequestDate", "2026-12-12 08:00:00"}, {"RecordStatus", ""}});
         },
         "3001", QStringLiteral("The same exam had been requested at ") +
                     lookups::dateText(QDateTime(QDate(2026, 12, 12), QTime(8, 0))) + QStringLiteral(" and it is pending."),
         "", ""},
    };
    for (Variant variant : {Variant::Route, Variant::Dosage}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << variantName(variant) << ": " << c.name);
            script.clearShown();
            // Set before arrange runs, because the 3E case overrides it. The other way round, that
            // case would lose its station and its higher price.
            modStart::StationID = QStringLiteral("3MW");
            if (c.arrange)
                c.arrange();
            entry(variant, [&](PharmacyEntryForm &form) {
                // The answer has to be waiting before Enter is pressed, because the message is
                // modal and type() does not come back until it has been answered.
                if (!c.message.isEmpty())
                    script.answer(ui::vbOK);
                type(form, QLatin1String(c.code));
                EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
                EXPECT_EQ(cell(form, 2), QLatin1String(c.description));
                if (c.message.isEmpty()) {
                    EXPECT_EQ(cell(form, 1), QLatin1String(c.code));
                    // The dosage entry leaves column 4 blank for the nurse even when the item has
                    // a route: 3001 gives PO on the one form and nothing on the other.
                    EXPECT_EQ(cell(form, 4), variant == Variant::Route ? QLatin1String(c.route) : QString());
                    EXPECT_EQ(cell(form, 6), QLatin1String(c.price));
                    EXPECT_EQ(form.lines().line(1).unitPrice, QLatin1String(c.price));
                    EXPECT_EQ(form.lines().line(1).generic, QStringLiteral("0"));
                    EXPECT_EQ(cell(form, 10), QStringLiteral("N"));
                    // On to the frequency; the route is passed over.
                    EXPECT_EQ(form.mshflexEntry->Col(), 3);
                } else {
                    EXPECT_TRUE(cell(form, 1).isEmpty());
                    EXPECT_TRUE(cell(form, 4).isEmpty());
                    // An unknown code such as 9999 stays in the box. The other refusals empty both
                    // the line and the box.
                    EXPECT_EQ(form.txtEntry->text(), c.typingKept ? QLatin1String(c.code) : QString());
                }
            });
            setting(QStringLiteral("AllowNurseRequestPHMarkUp"), false);
            setting(QStringLiteral("NurseCheckPNF"), false);
            setting(QStringLiteral("NurseAllowZeroOnHand"), false);
            modStart::IsCompanyPrice = false;
            db.exec(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE RequestNum = 'PH-T1'"));
            // Sets the mark on all items and not just the one the case changed, so it does no harm
            // to run it after cases that never touched it.
            db.exec(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET PNF = 1"));
            // Deleting before inserting leaves exactly one card of 100 whether or not the case
            // took the old one away. Inserting alone would add another 100 with each case.
            db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE ItemID = '3001'"));
            db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                      QVariantMap{{"RefNum", "RC-TEST"}, {"ItemID", "3001"}, {"LocationID", "L01"}, {"Quantity", 100},
                                  {"TransDate", "2026-12-01 08:00:00"}});
        }
    }
    modStart::StationID = QStringLiteral("3MW");
}

TEST_F(PharmacyVariantEntryTest, AHighAlertItemIsNoticedOnTheRouteEntry)
{
    modStart::HighAlert = true;
    // Kept outside the callback so it can be checked once the form is gone. If the notice never
    // appears it stays empty and the comparison at the end fails.
    QString notice;
    open<frmPHEntrywithRouting>([&](PharmacyEntryForm &form) {
        // Registered before the code is typed, because the notice comes up inside the Code step
        // and holds it until a button is clicked.
        script.onModal(QStringLiteral("frmMessage"), [&notice](QDialog &dialog) {
            notice = static_cast<frmMessage &>(dialog).lblMessage->text();
            static_cast<frmMessage &>(dialog).cmdOption[1]->click();
        });
        type(form, QStringLiteral("3004"));
        EXPECT_EQ(cell(form, 1), QStringLiteral("3004"));
        // An item that is not found gives an empty route and no message or error.
        EXPECT_EQ(static_cast<frmPHEntrywithRouting &>(form).Get_Route(QStringLiteral("NOSUCH")), QString());
    });
    EXPECT_EQ(notice, QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!"));
}

TEST_F(PharmacyVariantEntryTest, TheKeysMoveOverTheEntryColumns)
{
    struct Case
    {
        const char *name;
        Variant variant;
        int col, key;
        const char *typed;
        int toRow, toCol;
        QString message = {};
    };
    // End and Home step over columns the nurse does not type in. From the frequency in column 3,
    // End lands on the quantity in column 5 on the route entry but on column 4 on the dosage
    // entry, and Home from column 5 mirrors that. Enter in the remarks goes from 7 to 10, past the
    // two one-twip columns.
    const Case cases[] = {
        {"end in the remarks stays there", Variant::Route, 7, Qt::Key_End, "", 1, 7},
        {"end in the remarks stays there", Variant::Dosage, 7, Qt::Key_End, "", 1, 7},
        {"end from the frequency passes the route", Variant::Route, 3, Qt::Key_End, "", 1, 5},
        {"end from the frequency stops at the dosage", Variant::Dosage, 3, Qt::Key_End, "", 1, 4},
        {"home from the quantity passes the route", Variant::Route, 5, Qt::Key_Home, "", 1, 3},
        {"home from the quantity stops at the dosage", Variant::Dosage, 5, Qt::Key_Home, "", 1, 4},
        {"a typed dosage is kept as typed", Variant::Dosage, 4, Qt::Key_Return, "1 tab", 1, 5},
        {"an empty dosage is told and the cursor stays on it", Variant::Dosage, 4, Qt::Key_Return, "", 1, 4,
         QStringLiteral("Dosage is required. (DEFAULT VALUE: NA if NOT APPLICABLE).")},
        {"enter in the remarks goes to the STAT flag", Variant::Route, 7, Qt::Key_Return, "PRN", 1, 10},
        {"enter in the STAT flag goes to the next line's code", Variant::Dosage, 10, Qt::Key_Return, "Y", 2, 1},
    };
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << variantName(c.variant) << ": " << c.name);
        script.clearShown();
        entry(c.variant, [&](PharmacyEntryForm &form) {
            ui::FlexGrid &grid = *form.mshflexEntry;
            type(form, QStringLiteral("3001"));
            // The frequency and quantity go straight into the line without their steps, which
            // makes it complete. The call below then adds the second row, where Enter in the STAT
            // flag has to land.
            form.lines().set(1, &pharmacyEntry::Line::frequency, QStringLiteral("OD"));
            form.lines().set(1, &pharmacyEntry::Line::quantity, QStringLiteral("2"));
            form.AddEntryRowIfComplete(1);
            clickCell(form.mshflexEntry, 1, c.col);
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            type(form, QLatin1String(c.typed), c.key);
            EXPECT_EQ(grid.Row(), c.toRow);
            EXPECT_EQ(grid.Col(), c.toCol);
            // Covers both Enter cases on the dosage: "1 tab" is written with its small letters,
            // and an empty one leaves the cell empty.
            if (c.col == 4 && c.key == Qt::Key_Return) {
                EXPECT_EQ(grid.TextMatrix(1, 4), QLatin1String(c.typed));
            }
            EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        });
    }
}

TEST_F(PharmacyVariantEntryTest, ADosageLeftByAClickIsKept)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    open<frmPHEntrywithDosage>([&](PharmacyEntryForm &form) {
        type(form, QStringLiteral("3001"));
        // Qt moves the keyboard focus only within an active window. Without this wait the box
        // might never gain the focus, and so never lose it below.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        clickCell(form.mshflexEntry, 1, 4);
        form.txtEntry->setFocus();
        form.txtEntry->clear();
        QTest::keyClicks(form.txtEntry, QStringLiteral("5 mg od"));
        // The Close button gets the focus but is not clicked. Losing the focus is by itself enough
        // to write the box's text to its cell, with no Enter.
        form.cmdMedOption[1]->setFocus();
        EXPECT_EQ(cell(form, 4), QStringLiteral("5 mg od"));
    });
}

TEST_F(PharmacyVariantEntryTest, ADiscardedMiddleLineLeavesItsNumberUnused)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    for (Variant variant : {Variant::Route, Variant::Dosage}) {
        SCOPED_TRACE(variantName(variant));
        script.clearShown();
        entry(variant, [&](PharmacyEntryForm &form) {
            ui::FlexGrid &grid = *form.mshflexEntry;
            completeLine(form, 1, QStringLiteral("3001"));
            completeLine(form, 2, QStringLiteral("3004"));
            // The headings, two complete lines and the blank line added below them.
            ASSERT_EQ(grid.Rows(), 4);
            // The second line takes the first line's medicine: refused and
            // removed.
            clickCell(form.mshflexEntry, 2, 1);
            script.answer(ui::vbOK);
            type(form, QStringLiteral("3001"));
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Can't request the same medicine. Please check previous requests.")});
            QStringList numbers;
            for (int row = 1; row < grid.Rows(); ++row)
                numbers << grid.TextMatrix(row, 0).trimmed();
            // The lines are not numbered again: with the second gone, the blank third line moves
            // up to row 2 and keeps its 3. From here on row and number differ.
            EXPECT_EQ(numbers, (QStringList{"1", "3"}));
            EXPECT_EQ(grid.Row(), 2);
            EXPECT_EQ(grid.Col(), 1);
            // Completing row 2, which is number 3, adds a row numbered 4. Numbering goes on from
            // the last number given and not from the count of rows.
            completeLine(form, 2, QStringLiteral("3002"));
            EXPECT_EQ(grid.TextMatrix(3, 0).trimmed(), QStringLiteral("4"));
        });
    }
}

} // namespace pharmacyVariantEntry

namespace pharmacyVariantEntry {

TEST_F(PharmacyVariantEntryTest, AZeroQuantityIsRefusedAndTheDosageEntryOffersOne)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    for (Variant variant : {Variant::Route, Variant::Dosage}) {
        SCOPED_TRACE(variantName(variant));
        script.clearShown();
        entry(variant, [&](PharmacyEntryForm &form) {
            type(form, QStringLiteral("3001"));
            // Gives the line a quantity to fall back on, so that the entry that keeps it (2) can
            // be told from the one that puts in 1.
            form.lines().set(1, &pharmacyEntry::Line::quantity, QStringLiteral("2"));
            clickCell(form.mshflexEntry, 1, 5);
            script.answer(ui::vbOK);
            type(form, QStringLiteral("0"));
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Quantity should be greater than zero(0).")});
            EXPECT_EQ(form.mshflexEntry->Col(), 5);
            // The route entry keeps the quantity it had and offers it again
            // in the box; the dosage entry puts one in the cell and the box.
            const QString kept = variant == Variant::Dosage ? QStringLiteral("1") : QStringLiteral("2");
            EXPECT_EQ(cell(form, 5), kept);
            EXPECT_EQ(form.txtEntry->text(), kept);
            EXPECT_TRUE(form.txtEntry->isVisibleTo(&form));
            // A half refused the same way offers the cell's quantity again.
            script.clearShown();
            script.answer(ui::vbOK);
            // The cell still holds what the first refusal left, so the dosage entry offers 1 again
            // and the route entry 2. setText brings the text in without key presses, so it is
            // Enter's own check that refuses it.
            type(form, QStringLiteral("1/2"));
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You are only allowed to enter whole number for quantity.")});
            EXPECT_EQ(cell(form, 5), kept);
            EXPECT_EQ(form.txtEntry->text(), kept);
        });
    }
}

// After the empty dosage's notice the cursor stays on the Dosage, so the
// dosage the nurse types next lands there. A dosage typed into the quantity
// all the same is no quantity: its digits never make one ("1 amp q12h" was
// read as 112); the line keeps the frequency's quantity and price until the
// nurse deletes and types a number.
TEST_F(PharmacyVariantEntryTest, TheDosageTypedAfterItsNoticeIsKeptAndNeverBecomesAQuantity)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    open<frmPHEntrywithDosage>([&](PharmacyEntryForm &form) {
        type(form, QStringLiteral("3001"));
        // Enter on the frequency opens the search list, so the handler that picks its first row
        // must be registered beforehand. The frequency chosen gives a quantity of 3, and the
        // cursor goes on to the Dosage.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            list.grdList->setRow(1);
            list.cmdSelect->click();
        });
        type(form, QStringLiteral("TID"));
        ASSERT_EQ(cell(form, 5), QStringLiteral("3"));
        ASSERT_EQ(form.mshflexEntry->Col(), 4);
        script.answer(ui::vbOK);
        type(form, QString());
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Dosage is required. (DEFAULT VALUE: NA if NOT APPLICABLE).")});
        ASSERT_EQ(form.mshflexEntry->Col(), 4);
        EXPECT_TRUE(form.txtEntry->isVisibleTo(&form));
        // Typed without clicking the cell first, since the point is that the notice left the box
        // ready on the Dosage.
        QTest::keyClicks(form.txtEntry, QStringLiteral("1 amp q12h"));
        // The message line reads the Dosage's own prompt, and the dosage
        // stands whole in the box while it is typed.
        EXPECT_EQ(form.lblMessage->text(),
                  QStringLiteral("Type the Dosage as ordered (NA if not applicable) then Press <Enter>."));
        EXPECT_LE(form.txtEntry->fontMetrics().horizontalAdvance(QStringLiteral("1 amp q12h")) + 10,
                  form.txtEntry->width());
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(cell(form, 4), QStringLiteral("1 amp q12h"));
        ASSERT_EQ(form.mshflexEntry->Col(), 5);

        // Typed into the quantity out of habit, the dosage stops at its
        // first letter, the box marked, and Enter takes none of it.
        QTest::keyClicks(form.txtEntry, QStringLiteral("1 amp q12h"));
        // The 1 and the space are taken and the "a" is refused. From then on the rest is refused
        // as well, digits included; otherwise the 1 and 2 of "q12h" would still get in.
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1 "));
        EXPECT_TRUE(isMarked(form.txtEntry));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(cell(form, 5), QStringLiteral("3"));
        // 3 x 12.5. The "1 " left in the box is not read as a quantity of 1, which would have
        // given 12.5.
        EXPECT_EQ(cell(form, 6), QStringLiteral("37.5"));
        // The one message is the earlier notice about the dosage. Refused letters mark the box and
        // bring up no message of their own.
        EXPECT_EQ(script.messages().size(), 1) << script.messages().join(u'|').toStdString();

        // Back on the quantity, a number typed after Backspace counts.
        clickCell(form.mshflexEntry, 1, 5);
        // The x marks the box. Backspace lifts the mark and takes the first 2 with it, so the next
        // 2 stands alone and does not make 22. The amount follows at 2 x 12.5 = 25.
        QTest::keyClicks(form.txtEntry, QStringLiteral("2x"));
        QTest::keyClick(form.txtEntry, Qt::Key_Backspace);
        QTest::keyClicks(form.txtEntry, QStringLiteral("2"));
        EXPECT_EQ(form.txtEntry->text(), QStringLiteral("2"));
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
        EXPECT_EQ(cell(form, 5), QStringLiteral("2"));
        EXPECT_EQ(cell(form, 6), QStringLiteral("25"));
    });
}

// A quantity pasted and refused leaves the box red and says why on the
// message line, in each of the three request entries.
TEST_F(PharmacyVariantEntryTest, ARefusedPasteSaysWhatTheQuantityTakes)
{
    // open() is a template, so each form needs its own small function to stand in one list. The
    // plain entry is included here, which the entry() helper could not do.
    const std::function<void(const std::function<void(PharmacyEntryForm &)> &)> entries[] = {
        [this](const auto &act) { open<frmPHEntry>(act); },
        [this](const auto &act) { open<frmPHEntrywithRouting>(act); },
        [this](const auto &act) { open<frmPHEntrywithDosage>(act); },
    };
    for (const auto &entry : entries) {
        // Shows that the callback ran. Without it, a form that never opened would pass, because no
        // expectation would have been tried.
        bool seen = false;
        entry([&](PharmacyEntryForm &form) {
            SCOPED_TRACE(form.objectName().toStdString());
            seen = true;
            completeLine(form, 1, QStringLiteral("3001"));
            // Looked up from the field and not written as 5, so the test does not assume that the
            // plain entry has the same columns as the other two.
            const int qty = form.lines().columnOf(&pharmacyEntry::Line::quantity);
            clickCell(form.mshflexEntry, 1, qty);
            ASSERT_TRUE(form.txtEntry->isVisibleTo(&form));
            QApplication::clipboard()->setText(QStringLiteral("2 tabs"));
            form.txtEntry->paste();
            // The 1 is the quantity completeLine gave the line. A paste is taken whole or not at
            // all, so the leading 2 of "2 tabs" does not stay, unlike typing, where what came
            // before the first refused letter does.
            EXPECT_EQ(form.txtEntry->text(), QStringLiteral("1")) << "refused whole";
            ASSERT_TRUE(isMarked(form.txtEntry));
            // Compared with the number field's own words, so the test holds if the wording changes
            // after its opening phrase.
            EXPECT_EQ(form.lblMessage->text(), ui::numberFieldOf(*form.txtEntry)->words());
            EXPECT_TRUE(form.lblMessage->text().startsWith(QStringLiteral("Please enter the ")));
            // Nothing of it reaches the line.
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
            EXPECT_EQ(cell(form, qty), QStringLiteral("1"));
            form.lines().change(1, [](pharmacyEntry::Line &line) { line = {}; });
        });
        EXPECT_TRUE(seen);
    }
}

// Escape and Close with typed lines ask before they drop them; No keeps the
// form and its lines, Yes leaves. An empty entry leaves at once either way.
TEST_F(PharmacyVariantEntryTest, LeavingAsksBeforeTypedLinesAreDropped)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    struct Way
    {
        const char *name;
        std::function<void(PharmacyEntryForm &)> leave;
    };
    const Way ways[] = {
        {"Escape", [](PharmacyEntryForm &form) { QTest::keyClick(form.txtEntry, Qt::Key_Escape); }},
        {"Close", [](PharmacyEntryForm &form) { form.cmdMedOption[1]->click(); }},
    };
    for (const Way &way : ways) {
        for (Variant variant : {Variant::Route, Variant::Dosage}) {
            SCOPED_TRACE(testing::Message() << way.name << ", " << variantName(variant));
            script.clearShown();
            // Both start at the value that fails, so the test cannot pass if the form never opened
            // and the callback never set them.
            bool openAfterNo = false, openAfterYes = true;
            entry(variant, [&](PharmacyEntryForm &form) {
                type(form, QStringLiteral("3001"));
                script.answer(ui::vbNo);
                way.leave(form);
                // No must keep the line as well as the window, so the code in the cell is checked
                // too.
                openAfterNo = form.isVisible() && cell(form, 1) == QLatin1String("3001");
                script.answer(ui::vbYes);
                way.leave(form);
                openAfterYes = form.isVisible();
            });
            EXPECT_EQ(script.messages(), (QStringList{question, question}));
            // last() must not be called on an empty list. If no message was shown, the comparison
            // above has already failed.
            if (!script.shown().isEmpty()) {
                EXPECT_EQ(script.shown().last().title, QStringLiteral("Confirmation"));
                EXPECT_EQ(script.shown().last().buttons, ui::vbYesNo);
                EXPECT_EQ(script.shown().last().icon, ui::vbQuestion);
            }
            EXPECT_TRUE(openAfterNo);
            EXPECT_FALSE(openAfterYes);
        }
        SCOPED_TRACE(way.name);
        script.clearShown();
        bool openAfter = true;
        open<frmPHEntrywithDosage>([&](PharmacyEntryForm &form) {
            way.leave(form);
            openAfter = form.isVisible();
        });
        EXPECT_FALSE(openAfter);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    }
}

TEST_F(PharmacyVariantEntryTest, AQuantityIsTestedAgainstItsOwnLinesStock)
{
    setting(QStringLiteral("NurseRequestWhenZeroStock"), true);
    setting(QStringLiteral("NurseAllowZeroOnHand"), true);
    // Priced at 3 with only 2 in stock, against 100 for 3001, so the two medicines give different
    // answers for a quantity of 3.
    pharmacyItem("3005", "DIGOXIN 250 MCG TAB", "A", 3, 2, 0);
    open<frmPHEntrywithDosage>([&](PharmacyEntryForm &form) {
        ui::FlexGrid &grid = *form.mshflexEntry;
        type(form, QStringLiteral("3005"));
        form.lines().set(1, &pharmacyEntry::Line::frequency, QStringLiteral("OD"));
        form.lines().set(1, &pharmacyEntry::Line::quantity, QStringLiteral("1"));
        form.AddEntryRowIfComplete(1);
        // The medicine looked up last is the second line's, with plenty.
        clickCell(form.mshflexEntry, 2, 1);
        type(form, QStringLiteral("3001"));
        ASSERT_EQ(cell(form, 1, 2), QStringLiteral("3001"));
        clickCell(form.mshflexEntry, 1, 5);
        script.answer(ui::vbOK);
        // 3 is more than the 2 in stock for this line but far below the 100 of the medicine looked
        // up last. If the test used that last lookup, the quantity would be accepted without a
        // message.
        type(form, QStringLiteral("3"));
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages().first().startsWith(QLatin1String("Stock is not enough for the quantity entered.")))
            << script.messages().first().toStdString();
        // The message closes with the stock it was tested against, which must be the 2 of this
        // line's medicine.
        EXPECT_TRUE(script.messages().first().endsWith(QLatin1String(" 2"))) << script.messages().first().toStdString();
        // Too large a quantity empties the cell, even though it held 1 before. A refused zero, by
        // contrast, leaves a number there.
        EXPECT_TRUE(cell(form, 5).isEmpty());
        // Within the line's own stock it goes.
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 5);
        EXPECT_TRUE(form.txtEntry->isVisibleTo(&form));
        script.clearShown();
        // Exactly the stock on hand is still allowed. The amount is then 2 x 3 = 6, at this line's
        // own price and not the 12.5 of the other.
        type(form, QStringLiteral("2"));
        EXPECT_TRUE(script.messages().isEmpty());
        EXPECT_EQ(cell(form, 5), QStringLiteral("2"));
        EXPECT_EQ(cell(form, 6), QStringLiteral("6"));
    });
}

} // namespace pharmacyVariantEntry
