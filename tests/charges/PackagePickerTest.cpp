// Admission packages picked into Post Charges: the package button's gate,
// how a package's items load (stock, zero quantities, specimens), the
// refusals of Accept, and the rows an accepted package leaves in the entry
// grid.

#include "ChargesFixture.h"

#include "charges/frmListPackage.h"
#include "lookups/frmSpecimenEntry.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// `%1` takes the item's description, and the tests compare the whole filled text, so any change of
// wording or spacing in the picker's message shows up here.
const QString kStockMessage = QStringLiteral("There is no stock left for %1. The item will not be included in the request.");
const QString kZeroMessage = QStringLiteral("Quantity of %1 is zero(0). The item will not be included in the request.");
// Kept as the grid's colour number; it must pass through `ui::colorFromNumber` before it is
// compared with a cell's colour.
constexpr qint64 kPink = 12632319;

// Each test queues its answers and its modal handler first and only then clicks, because a modal
// box or form holds the click until it is dealt with. Column states read "1" for a chosen item and
// "2" for one left out; `cmdOption[0]` closes the picker and `cmdOption[1]` is Accept.
class PackagePickerTest : public ChargesTest
{
protected:
    // GoogleTest builds a new fixture for each test, after the `ChargesTest` part is ready, so
    // this update is in place before a test body opens any form.
    PackagePickerTest()
    {
        // The laboratory charges no stock room here, so its exams are asked
        // about their specimens only.
        db.exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET LocationID = NULL WHERE RevenueID = 'LB'"));
    }

    /// A package of the test's own: one row per item (item, revenue code,
    /// quantity, amount, stock room).
    void package(const QString &id, const QList<QVariantList> &items)
    {
        // The header row carries the amount 1000, which the picker later shows as "Gross: 1000".
        // It does not depend on the item amounts, so the two need not add up in a test.
        db.insert(QStringLiteral("BUILD_FILE..tbCoAdmPackage"),
                  QVariantMap{{QStringLiteral("PackageID"), id},
                              {QStringLiteral("Package"), QStringLiteral("TEST PACKAGE ") + id},
                              {QStringLiteral("Amount"), 1000.0},
                              {QStringLiteral("Status"), QStringLiteral("A")}});
        // SortOrder counts from 1 in the order of the list, so the first item is expected in grid
        // row 1, the second in row 2, and so on. The tests rely on this when they compare rows by
        // position.
        int order = 0;
        // An item needs its first four values; the stock room may be absent, since `value(4)` then
        // yields an invalid QVariant where `item[4]` would run past the list. An empty list leaves
        // a package with a header and no items.
        for (const QVariantList &item : items)
            db.insert(QStringLiteral("BUILD_FILE..tbCoAdmPackageItems"),
                      QVariantMap{{QStringLiteral("PackageID"), id},
                                  {QStringLiteral("SortOrder"), ++order},
                                  {QStringLiteral("ItemID"), item[0]},
                                  {QStringLiteral("RevenueID"), item[1]},
                                  {QStringLiteral("Quantity"), item[2]},
                                  {QStringLiteral("Amount"), item[3]},
                                  {QStringLiteral("LocationID"), item.value(4)}});
    }

    // Sends a real mouse click to the widget that takes the input for that row, at the cell's own
    // point in it, so the grid's click handling runs just as it does for a user.
    static void click(ui::FlexGrid &grid, int row, int col)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, {}, grid.cellPoint(row, col));
    }
    /// Clicks the package of that code in the picker's left grid.
    static void pickPackage(frmListPackage &picker, const QString &code)
    {
        ui::FlexGrid &packages = *picker.mshflexPackage;
        // Row 0 holds the headings, so the search starts at 1. Column 1 is the package code; the
        // click lands on column 2 of the same row.
        for (int row = 1; row < packages.Rows(); ++row) {
            if (packages.TextMatrix(row, 1) == code) {
                click(packages, row, 2);
                // Stops at the first match, because the click has already loaded the package and a
                // second click would queue its messages again.
                return;
            }
        }
        // A non-fatal failure: the handler carries on to its later steps, among them the click
        // that closes the picker.
        ADD_FAILURE() << "no package " << code.toStdString();
    }
    // One entry per item row from top to bottom, so a whole package can be compared at once, for
    // example "2", "1", "1" when only the first item is left out.
    static QStringList states(const frmListPackage &picker)
    {
        return column(*picker.mshflexPackageItems, frmListPackage::icState);
    }
    /// The picture of an item row: "chosen", "left out" or "" for none.
    static QString picture(const frmListPackage &picker, int row)
    {
        // Pictures are compared as QImage, which compares pixel content; QPixmap offers no such
        // equality.
        const QImage shown = picker.mshflexPackageItems->CellPicture(row, frmListPackage::icPicture).toImage();
        if (shown.isNull())
            return {};
        if (shown == picker.ImageList1.ListImage(2).toImage())
            return QStringLiteral("chosen");
        if (shown == picker.ImageList1.ListImage(3).toImage())
            return QStringLiteral("left out");
        // A picture that matches neither list image gives "?", so a wrong picture fails the
        // comparison instead of passing for no picture.
        return QStringLiteral("?");
    }
    /// Opens the picker from the charge form and hands it to `work`;
    /// `opening` queues the answers of what the picker shows meanwhile.
    void withPicker(frmCharge &form, const std::function<void(frmListPackage &)> &work,
                    const std::function<void()> &opening = {})
    {
        // The handler must be queued before the click below, since that click does not return
        // while the picker is open. The cast is unchecked and holds only because the handler is
        // registered under the name of this very form.
        script.onModal(QStringLiteral("frmListPackage"), [work](QDialog &dialog) {
            work(static_cast<frmListPackage &>(dialog));
        });
        // Runs after the handler is queued and before the click, so its answers are ready for a
        // message that appears while the picker is still loading.
        if (opening)
            opening();
        form.Command1[1]->click();
    }
    /// The next message box is answered OK.
    void ok(int times = 1)
    {
        // One answer serves one message box, so a test has to queue exactly as many as the step
        // will show: three refused items at load need `ok(3)`.
        for (int i = 0; i < times; ++i)
            script.answer(ui::vbOK);
    }
};

// Covers the gate both ways for one patient: untagged, the button stays enabled but only shows a
// message; tagged, the same button on the same form opens the picker.
TEST_F(PackagePickerTest, TheButtonOpensThePickerUnlessThePatientMustBeTaggedAndIsNot)
{
    setting(QStringLiteral("DisablePackageIfNotTagged"), 1);
    frmCharge &form = openCharges();
    EXPECT_TRUE(form.Command1[1]->isEnabled());
    ok();
    form.Command1[1]->click();
    // Asserted rather than expected, because the next lines take the last shown box and need the
    // list to hold one.
    ASSERT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, no package was tagged for this patient.\r\n\r\n"
                                                            "Please call the Admitting Department.")});
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown().last().icon, int(ui::vbInformation));

    // Tagged at admission: the picker lists the station's packages.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET PackageID = 'PK02' WHERE IDNum = ?"), {kPatient});
    // Forgets the refusal above, so the empty message list checked at the end speaks for the
    // second click only.
    script.clearShown();
    QStringList listed;
    withPicker(form, [&](frmListPackage &picker) {
        for (int row = 1; row < picker.mshflexPackage->Rows(); ++row)
            listed << picker.mshflexPackage->TextMatrix(row, 1) + QLatin1Char(' ') + picker.mshflexPackage->TextMatrix(row, 3);
        // Accept is disabled until a package is picked; nothing has been picked at this point.
        EXPECT_FALSE(picker.cmdOption[1]->isEnabled());
        EXPECT_TRUE(picker.optCheckAll->isVisible());
        picker.cmdOption[0]->click();
    });
    // The tag only opens the gate and does not narrow the list: the patient is tagged with PK02,
    // yet all three packages appear. Each entry is column 1, a space and column 3.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PK01 85000"), QStringLiteral("PK02 65000"), QStringLiteral("PK03 55000")}));
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_FALSE(form.EntryRowHasData(1));
}

// Drives one package through each outcome of a load: enough stock, too little, none, a zero
// quantity, an exam with a single specimen and one where the nurse has to choose.
TEST_F(PackagePickerTest, ItemsLoadChosenUnlessTheyCannotBeChargedAndLaboratoryExamsTakeTheirSpecimen)
{
    // The tests that expect stock refusals all set this to 1 before the form opens.
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    // Set in both tests that expect specimen and section codes on the laboratory items.
    hospitalInfo(QStringLiteral("IsAllowOPDShowLabSpecimen"), 1);
    // The mask gets a master row, which supplies the description for the message, but no stock
    // card entry from this test, so a quantity of 1 is already too much.
    db.insert(QStringLiteral("INVENTORY..tbInvMaster"), QVariantMap{{QStringLiteral("ItemID"), QStringLiteral("CS-MASK")},
                                                                    {QStringLiteral("Description"), QStringLiteral("SURGICAL FACE MASK")},
                                                                    {QStringLiteral("Status"), QStringLiteral("A")},
                                                                    {QStringLiteral("ItemClassCode"), QStringLiteral("21")}});
    struct Case
    {
        QVariantList item; // item, revenue, quantity, amount, stock room
        QString state;     // after the load and the Check All that follows
        QString specimen, section;
        QString message;   // shown at the load and again at Check All
    };
    const QList<Case> cases{
        {{"PH-PARA5", "PH", 10, 55.0, "L01"}, "1", "", "", ""},                          // enough stock
        {{"CS-FOLEY16", "CS", 3, 1050.0, "L02"}, "2", "", "", kStockMessage.arg("FOLEY CATHETER FR 16")}, // 2 of 3 on hand
        {{"CS-MASK", "CS", 1, 20.0, "L02"}, "2", "", "", kStockMessage.arg("SURGICAL FACE MASK")},        // none on hand
        {{"NS-NEB", "NS", 0, 180.0, QVariant()}, "2", "", "", kZeroMessage.arg("NEBULIZATION")},
        {{"L001", "LB", 1, 450.0, QVariant()}, "1", "S01", "HEM", ""},                   // one specimen
        {{"L008", "LB", 1, 980.0, QVariant()}, "1", "S04", "CHE", ""},                  // serum or plasma
    };
    QList<QVariantList> items;
    QStringList expected;
    // Builds the package and the expected messages from the same table, in the same order, so
    // messages are also checked to come in row order.
    for (const Case &c : cases) {
        items << c.item;
        if (!c.message.isEmpty())
            expected << c.message;
    }
    package(QStringLiteral("PKT"), items);
    frmCharge &form = openCharges();

    withPicker(form, [&](frmListPackage &picker) {
        // The load tells each refusal once, asks the specimen of the exam
        // with several, and the Check All that a package click runs tells
        // the refusals again.
        ok(3);
        // Queued between the two groups of three answers, matching the order of appearance: three
        // refusals, the specimen form, three refusals again. Only L008 brings the form up; L001
        // gets S01 without a question.
        script.onModal(QStringLiteral("frmSpecimenEntry"), [&](QDialog &dialog) {
            auto &specimen = static_cast<frmSpecimenEntry &>(dialog);
            EXPECT_EQ(specimen.ItemID().toString(), QStringLiteral("L008"));
            // The row is set, double-clicked and then confirmed with Enter; the choice comes back
            // to the picker as specimen S04 with section CHE.
            specimen.grdSpecimen->setRow(1); // PLASMA, listed by name
            QTest::mouseDClick(specimen.grdSpecimen->inputWidget(1), Qt::LeftButton, Qt::NoModifier,
                               specimen.grdSpecimen->cellPoint(1, 1));
            specimen.cmdEnter->click();
        });
        ok(3);
        pickPackage(picker, QStringLiteral("PKT"));
        EXPECT_EQ(picker.lblCode->text(), QStringLiteral("PKT"));
        EXPECT_EQ(picker.lblPackageName->text(), QStringLiteral("TEST PACKAGE PKT"));
        EXPECT_EQ(picker.lblGross->text(), QStringLiteral("Gross: 1000"));
        EXPECT_TRUE(picker.optCheckAll->isChecked());
        const ui::FlexGrid &grid = *picker.mshflexPackageItems;
        // Must stop here on a mismatch, since the loop indexes the cases by row: grid row 1 is
        // case 0, and an extra row would read past the list.
        ASSERT_EQ(grid.Rows(), cases.size() + 1);
        for (int row = 1; row < grid.Rows(); ++row) {
            const Case &c = cases[row - 1];
            SCOPED_TRACE(c.item[0].toString().toStdString());
            EXPECT_EQ(grid.TextMatrix(row, frmListPackage::icState), c.state);
            EXPECT_EQ(picture(picker, row), c.state == "1" ? QStringLiteral("chosen") : QStringLiteral("left out"));
            // State, picture and text colour have to agree in every row: "1" goes with the chosen
            // picture and colour 0, "2" with the left out picture and colour 255.
            EXPECT_EQ(grid.CellForeColor(row, frmListPackage::icDescription),
                      ui::colorFromNumber(c.state == "1" ? 0 : 255));
            EXPECT_EQ(grid.TextMatrix(row, frmListPackage::icSpecimen), c.specimen);
            EXPECT_EQ(grid.TextMatrix(row, frmListPackage::icSection), c.section);
            EXPECT_EQ(grid.RowHeight(row), 280);
        }
        EXPECT_TRUE(picker.cmdOption[1]->isEnabled());
        picker.cmdOption[0]->click();
    });
    // Three messages at the load and the same three at Check All make six, in the same order both
    // times.
    EXPECT_EQ(script.messages(), expected + expected);
    for (const ui::ShownDialog &box : script.shown()) {
        // The list of shown dialogs also takes in forms, so the title and icon are checked on
        // message boxes only.
        if (box.kind == ui::DialogKind::Message) {
            EXPECT_EQ(box.title, QStringLiteral("Notification"));
            EXPECT_EQ(box.icon, int(ui::vbCritical));
        }
    }
    EXPECT_FALSE(form.EntryRowHasData(1)); // Close copies nothing
}

// Follows one picker through clicks, Uncheck All, Check All and Accept, with a short item in row 1
// and two available ones below it. The stock changes while the picker is open, which shows that
// Accept does not trust the result of the load.
TEST_F(PackagePickerTest, AnItemShortOfStockIsNeverChosenAgainAndStockIsAskedOnceMoreAtAccept)
{
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    const QString foley = kStockMessage.arg(QStringLiteral("FOLEY CATHETER FR 16"));
    const QString syringe = kStockMessage.arg(QStringLiteral("DISPOSABLE SYRINGE 5 ML"));
    package(QStringLiteral("PKS"), {{"CS-FOLEY16", "CS", 3, 1050.0, "L02"},
                                    {"CS-SYR5", "CS", 6, 90.0, "L02"},
                                    {"PH-PARA5", "PH", 8, 44.0, "L01"}});
    frmCharge &form = openCharges();
    withPicker(form, [&](frmListPackage &picker) {
        ok(2); // the load, then Check All
        pickPackage(picker, QStringLiteral("PKS"));
        ui::FlexGrid &grid = *picker.mshflexPackageItems;
        EXPECT_EQ(states(picker), (QStringList{"2", "1", "1"}));

        // Choosing the short item tells the nurse and leaves it out; the
        // other two can be left out and chosen again.
        ok();
        // Needs the answer queued just above, because clicking the short item shows its message
        // again. The syringe click that follows shows none and simply turns "1" into "2".
        click(grid, 1, frmListPackage::icDescription);
        click(grid, 2, frmListPackage::icDescription);
        EXPECT_EQ(states(picker), (QStringList{"2", "2", "1"}));
        EXPECT_EQ(picture(picker, 2), QStringLiteral("left out"));
        click(grid, 2, frmListPackage::icDescription);
        EXPECT_EQ(states(picker), (QStringList{"2", "1", "1"}));

        // Check All leaves it out too, though some are on hand.
        ok();
        // Uncheck All shows no message, so the one answer queued above is left for the Check All
        // that follows, where the catheter is refused again.
        picker.optUncheckAll->setChecked(true);
        EXPECT_EQ(states(picker), (QStringList{"2", "2", "2"}));
        picker.optCheckAll->setChecked(true);
        EXPECT_EQ(states(picker), (QStringList{"2", "1", "1"}));

        // The syringes run out while the picker is open: Accept leaves them
        // out and copies the rest.
        db.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, Quantity, TransDate) "
                               "VALUES ('CS0009999', 'CS-SYR5', 'L02', -298, '2026-12-12 09:30:00')"));
        ok();
        // The syringe row still reads "1" from the earlier look; only the fresh look made by this
        // click finds it short.
        picker.cmdOption[1]->click();
    });
    // Four catheter messages: the load, the first Check All, the click on the row and the second
    // Check All. Accept adds none for it, as it is already left out, and tells only of the
    // syringes.
    EXPECT_EQ(script.messages(), (QStringList{foley, foley, foley, foley, syringe}));
    // The one item left goes to row 1, and the blank row for further typing follows it.
    EXPECT_EQ(column(*form.mshflexEntry, frmCharge::colItem), (QStringList{"PH-PARA5", ""}));
}

// Where stock is checked, listing a package asks the stock rooms and the
// items' stock once for all its items: a package of six items takes as many
// round trips as one of three, and each item is judged by its own stock.
TEST_F(PackagePickerTest, ThePackagesStockIsReadOnceForAllItsItems)
{
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    package(QStringLiteral("PK3"), {{"CS-FOLEY16", "CS", 3, 1050.0, "L02"},
                                    {"CS-SYR5", "CS", 6, 90.0, "L02"},
                                    {"PH-PARA5", "PH", 8, 44.0, "L01"}});
    package(QStringLiteral("PK6"), {{"CS-FOLEY16", "CS", 3, 1050.0, "L02"},
                                    {"CS-SYR5", "CS", 6, 90.0, "L02"},
                                    {"PH-PARA5", "PH", 8, 44.0, "L01"},
                                    {"CS-SYR5", "CS", 2, 90.0, "L02"},
                                    {"PH-PARA5", "PH", 1, 44.0, "L01"},
                                    {"CS-FOLEY16", "CS", 1, 1050.0, "L02"}});
    frmCharge &form = openCharges();
    QList<quint64> trips;
    // Both packages go through the same form and show the same number of messages, so the number
    // of items is the difference that matters between the two counts.
    for (const QString &id : {QStringLiteral("PK3"), QStringLiteral("PK6")}) {
        SCOPED_TRACE(id.toStdString());
        withPicker(form, [&](frmListPackage &picker) {
            ok(2); // the foley of 3 is short of stock: at the load, then at Check All
            // Taken after the picker has opened and just before the pick, so the queries that list
            // the packages are not counted.
            const quint64 before = db.connection().roundTrips();
            pickPackage(picker, id);
            trips << db.connection().roundTrips() - before;
            // The foley of 1 at the end is on hand.
            EXPECT_EQ(states(picker), id == QStringLiteral("PK3") ? (QStringList{"2", "1", "1"})
                                                                  : (QStringList{"2", "1", "1", "1", "1", "1"}));
            picker.cmdOption[0]->click();
        });
    }
    // Guards the two index reads below in case a handler did not run.
    ASSERT_EQ(trips.size(), 2);
    // Compares the two counts with each other and not with a fixed number, so the test holds when
    // a load gains a query, as long as that query does not repeat per item.
    EXPECT_EQ(trips[0], trips[1]);
}

// With this setting on, a single item short of stock blocks Accept for the whole package, where
// otherwise the remaining items could still be accepted.
TEST_F(PackagePickerTest, AnIncompletePackageCannotBeAcceptedWhereTheHospitalRefusesThem)
{
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    setting(QStringLiteral("NurseDontAllowINCPackage"), 1);
    frmCharge &form = openCharges();
    withPicker(form, [&](frmListPackage &picker) {
        ok(2);
        pickPackage(picker, QStringLiteral("PK03")); // three Foley catheters, two on hand
        // Two messages have been answered by now, one from the load and one from Check All, and
        // Accept is still disabled.
        EXPECT_FALSE(picker.cmdOption[1]->isEnabled());
        ok();
        picker.optUncheckAll->setChecked(true);
        picker.optCheckAll->setChecked(true);
        // Unchecking and checking everything must not lift the block, since the catheters are
        // still short.
        EXPECT_FALSE(picker.cmdOption[1]->isEnabled());
        // Another package starts afresh.
        pickPackage(picker, QStringLiteral("PK02"));
        // The block belongs to the package on show, not to the picker, so picking a complete
        // package has to clear it.
        EXPECT_TRUE(picker.cmdOption[1]->isEnabled());
        picker.cmdOption[0]->click();
    });
    // All three come from PK03: the load, its Check All and the repeated Check All. PK02 adds
    // none.
    EXPECT_EQ(script.messages().size(), 3);
}

// Every case picks PK02 and presses Accept against a different entry row 1 or item choice. Each
// refusal must show one message, keep the picker open and add no row.
TEST_F(PackagePickerTest, AcceptRefusesWhatTheSettingsForbidAndLeavesTheEntryGridAlone)
{
    struct Case
    {
        const char *name;
        bool dontMix;
        QStringList firstRow;     // department, item, description
        QString firstRowPackage;  // column 15 of entry row 1
        bool uncheckAll;
        QString message;
        int icon;
    };
    // The mixing setting is off in the first and third cases, so those refusals do not depend on
    // it: accepting PK02 over a row that already carries PK02 is refused either way. The second
    // and fourth cases need it on.
    const QList<Case> cases{
        {"every item left out", false, {}, {}, true, "Please select package items.", ui::vbCritical},
        {"a typed row first", true, {"PH", "PH-PARA5", "PARACETAMOL"}, {}, false,
         "Please don't mix non-package and package items.", ui::vbInformation},
        {"the same package again", false, {"PH", "PH-CEFT1G", "CEFTRIAXONE 1 G VIAL"}, "PK02", false,
         "Package was previously added to the list of charges.", ui::vbInformation},
        {"another package", true, {"PH", "PH-CEFT1G", "CEFTRIAXONE 1 G VIAL"}, "PK01", false,
         "Please don't mix two or more packages in a single chargeslip.", ui::vbInformation},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, also as 0, because the value from the case before would
        // otherwise stay in force.
        setting(QStringLiteral("DontMixPackages"), c.dontMix ? 1 : 0);
        frmCharge &form = openCharges();
        ui::FlexGrid &entry = *form.mshflexEntry;
        if (!c.firstRow.isEmpty())
            fillRow(form, 1, c.firstRow);
        // Puts the package code straight on the line, which makes the row look like one from an
        // earlier package without going through the picker. An empty code leaves it a typed row.
        form.lines().set(1, &frmCharge::Line::package, c.firstRowPackage);
        script.clearShown();
        bool stillOpen = false;
        withPicker(form, [&](frmListPackage &picker) {
            pickPackage(picker, QStringLiteral("PK02"));
            if (c.uncheckAll)
                picker.optUncheckAll->setChecked(true);
            ok();
            picker.cmdOption[1]->click();
            // Read while the handler still runs, since the next click closes the picker.
            stillOpen = picker.isVisible();
            picker.cmdOption[0]->click();
        });
        ASSERT_EQ(script.messages(), QStringList{c.message});
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown().last().icon, c.icon);
        EXPECT_TRUE(stillOpen);
        // The heading and one entry row: a refused package adds neither its items nor a blank row.
        EXPECT_EQ(entry.Rows(), 2);
        EXPECT_EQ(entry.TextMatrix(1, frmCharge::colItem), c.firstRow.value(1));
        // Each case needs a form of its own. Objects waiting for `deleteLater` are deleted by the
        // next line, so no old form lingers into the next case.
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Accepts PK02 and follows its five items into both places they are kept: the visible grid cells
// and the line data behind them.
TEST_F(PackagePickerTest, AnAcceptedPackageBecomesPinkPackageRowsPricedPerUnit)
{
    hospitalInfo(QStringLiteral("IsAllowOPDShowLabSpecimen"), 1);
    // Hides prices in two ways, both checked below: the picker's amount column gets width 0, and
    // the entry grid keeps its price text but paints it in the row's background colour.
    setting(QStringLiteral("HidePackageItemPrice"), 1);
    frmCharge &form = openCharges();
    withPicker(form, [&](frmListPackage &picker) {
        pickPackage(picker, QStringLiteral("PK02"));
        EXPECT_EQ(picker.mshflexPackageItems->ColWidth(frmListPackage::icAmount), 0);
        picker.cmdOption[1]->click();
    });
    // Unlike a refused Accept, a successful one unloads the picker by itself, so the handler has
    // no Close click.
    EXPECT_FALSE(ui::isLoaded<frmListPackage>());
    const ui::FlexGrid &entry = *form.mshflexEntry;
    // number, department, item, description, quantity, unit price, amount,
    // stock room, package price, package, specimen, laboratory section
    const QList<QStringList> expected{
        {"1", "PH", "PH-CEFT1G", "CEFTRIAXONE 1 G VIAL", "2", "1250.5", "2501", "L01", "1250.5", "PK02", "", ""},
        {"2", "PH", "PH-OMEP40", "OMEPRAZOLE 40 MG VIAL", "2", "420", "840", "L01", "420", "PK02", "", ""},
        {"3", "CS", "CS-SYR5", "DISPOSABLE SYRINGE 5 ML", "6", "15", "90", "L02", "15", "PK02", "", ""},
        {"4", "LB", "L001", "COMPLETE BLOOD COUNT", "1", "450", "450", "", "450", "PK02", "S01", "HEM"},
        {"5", "NS", "NS-DRESS", "WOUND DRESSING, SIMPLE", "1", "450", "450", "", "450", "PK02", "", ""},
    };
    // Five items, the heading row and one blank row give 7.
    ASSERT_EQ(entry.Rows(), expected.size() + 2);
    for (int row = 1; row <= expected.size(); ++row) {
        QStringList cells;
        // The first seven values come from the grid; the next line adds five from the line data,
        // which makes the twelve of an expected row. The package amount is divided by the quantity
        // for the unit price: 2501 / 2 = 1250.5 and 90 / 6 = 15. The laboratory section is held in
        // the line's dosage.
        for (int col = frmCharge::colNumber; col <= frmCharge::colAmount; ++col)
            cells << entry.TextMatrix(row, col);
        const frmCharge::Line &line = form.lines().line(row);
        cells << line.location << line.packagePrice << line.package << line.specimen << line.dosage;
        // The dosage column shows what the line holds.
        EXPECT_EQ(entry.TextMatrix(row, frmCharge::colDosage), line.dosage);
        EXPECT_EQ(cells, expected[row - 1]) << "row " << row;
        // Column 0, the row number, keeps its usual colour; the pink starts at column 1.
        EXPECT_NE(entry.CellBackColor(row, 0), ui::colorFromNumber(kPink));
        for (int col = 1; col < entry.Cols(); ++col)
            EXPECT_EQ(entry.CellBackColor(row, col), ui::colorFromNumber(kPink)) << row << "," << col;
        // The prices are there, painted in the row's own colour.
        EXPECT_EQ(entry.CellForeColor(row, frmCharge::colUnitPrice), ui::colorFromNumber(kPink));
        EXPECT_EQ(entry.CellForeColor(row, frmCharge::colAmount), ui::colorFromNumber(kPink));
        EXPECT_NE(entry.CellForeColor(row, frmCharge::colDescription), ui::colorFromNumber(kPink));
    }
    // One blank row below, numbered, where the nurse goes on.
    EXPECT_EQ(entry.TextMatrix(6, 0), QStringLiteral("6"));
    EXPECT_FALSE(form.EntryRowHasData(6));
    // The cursor has to land in the department column of the blank row, ready for the next charge.
    EXPECT_EQ(entry.Row(), 6);
    EXPECT_EQ(entry.Col(), frmCharge::colDept);
    EXPECT_TRUE(form.IsEntryRowComplete(1));
    // The typing box stands over that row, inside the grid, even when the
    // package's rows pushed it below the grid's visible rows.
    const QRect box(form.txtEntry->mapToGlobal(QPoint(0, 0)), form.txtEntry->size());
    const QRect grid(entry.mapToGlobal(QPoint(0, 0)), entry.size());
    EXPECT_TRUE(form.txtEntry->isVisible());
    EXPECT_TRUE(grid.contains(box)) << box.y() << " outside " << grid.y() << "+" << grid.height();
}

// Row 2 holds a department but no item. It is not blank, so the package must start below it and
// not overwrite it.
TEST_F(PackagePickerTest, APackageGoesBelowTheRowsAlreadyEnteredAndKeepsARowTheNurseBegan)
{
    frmCharge &form = openCharges();
    ui::FlexGrid &entry = *form.mshflexEntry;
    // A finished row, then a row begun: only its department typed.
    entry.setRows(3);
    fillRow(form, 1, {"PH", "PH-PARA5", "PARACETAMOL 500 MG TABLET", "4", "5.5", "22"});
    fillRow(form, 2, {"CS"});
    package(QStringLiteral("PKZ"), {{"NS-NEB", "NS", 4, 100.0, QVariant()}, {"NS-IVINS", "NS", 1, 350.0, QVariant()}});
    withPicker(form, [&](frmListPackage &picker) {
        pickPackage(picker, QStringLiteral("PKZ"));
        picker.cmdOption[1]->click();
    });
    // The package takes rows 3 and 4, and a blank row 5 is added.
    EXPECT_EQ(column(entry, frmCharge::colDept), (QStringList{"PH", "CS", "NS", "NS", ""}));
    EXPECT_EQ(column(entry, frmCharge::colItem), (QStringList{"PH-PARA5", "", "NS-NEB", "NS-IVINS", ""}));
    // The nebulization amount of 100 over a quantity of 4 gives 25; the typed price 5.5 in row 1
    // stays as it was.
    EXPECT_EQ(column(entry, frmCharge::colUnitPrice), (QStringList{"5.5", "", "25", "350", ""}));
    // Skips the two rows filled by the test itself and checks that numbering goes on from the grid
    // row: 3, 4, 5.
    EXPECT_EQ(column(entry, frmCharge::colNumber).mid(2), (QStringList{"3", "4", "5"}));
    EXPECT_NE(entry.CellBackColor(1, 1), ui::colorFromNumber(kPink));
    EXPECT_EQ(entry.CellBackColor(3, 1), ui::colorFromNumber(kPink));
}

// An error during Accept must leave everything as it was: the picker open for another try and the
// typed row alone in the grid.
TEST_F(PackagePickerTest, AFailedLookAtStockIsReportedAndTheEntryGridStaysAsItWas)
{
    setting(QStringLiteral("NurseAllowZeroOnHand"), 1);
    frmCharge &form = openCharges();
    fillRow(form, 1, {"PH", "PH-PARA5", "PARACETAMOL 500 MG TABLET", "4", "5.5", "22"});
    bool stillOpen = false;
    withPicker(form, [&](frmListPackage &picker) {
        // Picked while the stock procedure still works, so that the load succeeds and only the
        // look made at Accept fails.
        pickPackage(picker, QStringLiteral("PK02"));
        db::registerStandInProcedure(
            QStringLiteral("INVENTORY..Drug_Invent"),
            [](db::StandInSession &, const QVariantList &) -> db::Recordset { throw db::DbError(QStringLiteral("The stock room is unreachable.")); },
            2);
        ok();
        picker.cmdOption[1]->click();
        // Removed right after Accept, so the failing procedure does not outlast the step it is
        // meant for.
        db::unregisterStandInProcedure(QStringLiteral("INVENTORY..Drug_Invent"));
        stillOpen = picker.isVisible();
        picker.cmdOption[0]->click();
    });
    // One message only, and asserted because the next lines read its text by index.
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The stock room is unreachable.")));
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_TRUE(stillOpen);
    // A single entry: not even the blank row that follows an accepted package was added.
    EXPECT_EQ(column(*form.mshflexEntry, frmCharge::colItem), QStringList{"PH-PARA5"});
}

} // namespace

namespace {

// Where nurses may not mark items, the picture column has width 0 and a click on an item must
// leave its state at "1". Only one of the two settings also hides Check All and Uncheck All.
TEST_F(PackagePickerTest, TheHospitalDecidesWhetherNursesMarkItemsThemselves)
{
    struct Case
    {
        const char *name;
        QString setting;    // switched on, or none
        int pictureWidth;   // of the item grid's picture column
        bool optionsShown;  // Check All and Uncheck All
        QString afterClick; // state of the clicked item
    };
    const QList<Case> cases{
        {"nurses mark items", {}, 350, true, "2"},
        {"items may be excluded elsewhere", QStringLiteral("NurseAllowExcludePackageItems"), 0, true, "1"},
        {"package items are never excluded", QStringLiteral("NoPackageItemExclude"), 0, false, "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sets both keys in every case, 1 for the one named and 0 for the other, so nothing
        // carries over from the case before. The first case names none and gets both as 0.
        for (const char *key : {"NurseAllowExcludePackageItems", "NoPackageItemExclude"})
            setting(QString::fromLatin1(key), c.setting == QLatin1String(key) ? 1 : 0);
        frmCharge &form = openCharges();
        withPicker(form, [&](frmListPackage &picker) {
            EXPECT_EQ(picker.optCheckAll->isVisible(), c.optionsShown);
            EXPECT_EQ(picker.optUncheckAll->isVisible(), c.optionsShown);
            pickPackage(picker, QStringLiteral("PK02"));
            ui::FlexGrid &grid = *picker.mshflexPackageItems;
            EXPECT_EQ(grid.ColWidth(frmListPackage::icPicture), c.pictureWidth);
            // The item starts as "1" after the load, so "2" shows that the click was obeyed and
            // "1" that it was ignored.
            click(grid, 2, frmListPackage::icDescription);
            EXPECT_EQ(grid.TextMatrix(2, frmListPackage::icState), c.afterClick);
            picker.cmdOption[0]->click();
        });
        testsupport::unloadBetweenCases<frmCharge>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(script.messages().isEmpty());
}

// Picking an empty package shows a message, disables the item grid and Accept, and leaves Check
// All unchecked. None of that may stick when a package with items is picked next.
TEST_F(PackagePickerTest, APackageWithoutItemsOffersNothingToChoose)
{
    package(QStringLiteral("PKE"), {});
    frmCharge &form = openCharges();
    withPicker(form, [&](frmListPackage &picker) {
        ok();
        pickPackage(picker, QStringLiteral("PKE"));
        EXPECT_FALSE(picker.mshflexPackageItems->isEnabled());
        EXPECT_FALSE(picker.cmdOption[1]->isEnabled());
        EXPECT_FALSE(picker.optCheckAll->isChecked());
        // Another package's items check as usual.
        pickPackage(picker, QStringLiteral("PK02"));
        // All five items of PK02 are chosen without a further message, so the one answer queued
        // above is enough for the whole test.
        EXPECT_EQ(states(picker), (QStringList{"1", "1", "1", "1", "1"}));
        picker.cmdOption[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select package from the left pane.")});
    EXPECT_EQ(script.shown().last().icon, int(ui::vbInformation));
}

TEST_F(PackagePickerTest, APickerThatCannotListThePackagesSaysSoAndCloses)
{
    frmCharge &form = openCharges();
    fillRow(form, 1, {"PH", "PH-PARA5", "PARACETAMOL 500 MG TABLET", "4", "5.5", "22"});
    // Replaced before the button is clicked, since the packages are listed while the picker loads.
    db::registerStandInProcedure(
        QStringLiteral("STATION..sp_Get_AdmPackages"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset { throw db::DbError(QStringLiteral("The package list is unreachable.")); },
        1);
    // Starts as true, so the test also fails if the handler never runs.
    bool openAfterLoad = true;
    withPicker(
        form,
        [&](frmListPackage &picker) {
            // Lets events already posted take effect before the picker's state is read.
            QCoreApplication::processEvents();
            // Whether the form is loaded is asked first, so the picker is not touched once it is
            // gone.
            openAfterLoad = ui::isLoaded<frmListPackage>() && picker.isVisible();
        },
        [this] { ok(); });
    // Withdrawn only after `withPicker` has returned, when the picker no longer needs the list.
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Get_AdmPackages"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The package list is unreachable.")));
    EXPECT_FALSE(openAfterLoad);
    EXPECT_EQ(column(*form.mshflexEntry, frmCharge::colItem), QStringList{"PH-PARA5"});
}

} // namespace
