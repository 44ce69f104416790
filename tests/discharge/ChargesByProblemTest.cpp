// Charges by patient problem: the admission's claimable problems, the posted
// charges, marking and copying them to the chosen problem, removing an
// assigned one, and the save that assigns every complete row in one
// transaction.

#include "DischargeFixture.h"

#include "discharge/frmListOfCharges.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ChargeCol = frmListOfCharges::ChargeColumn;

// Drives the dialog through its own handlers and buttons against seeded bill, stock and problem
// rows, then compares the two grids, the message boxes and the assignment table. The usual path is
// open, choose a problem, double-click upper rows to copy them to the lower grid, then save or
// remove. Signatures and box answers are queued before the click that needs them, because the
// click runs the whole exchange before it returns. A successful save unloads the dialog, so a test
// that goes on must call open() again and use the new reference.
class ChargesByProblemTest : public DischargeTest
{
protected:
    // Every test counts on the upper grid's row numbers, which follow from the dates seeded here:
    // row 1 is CS0009001 (9 December), row 2 CS0009002 (10 December, 06:00), row 3 PH0009001 (10
    // December, 12:00), row 4 CS0009003 (11 December) and row 5 is blank. Changing a TransDate or
    // adding a charge for this patient shifts the rows the tests click.
    ChargesByProblemTest()
    {
        // The test's own code table in place of the demo's.
        db.exec(QStringLiteral("DELETE FROM BUILD_FILE..tbPatientProblem"));
        // PP02 is the code with AllowSeparateClaim 0. The tests choose problems by these
        // descriptions, so the texts here and in the calls to choose() must match letter for
        // letter.
        db.insert(QStringLiteral("BUILD_FILE..tbPatientProblem"),
                  QList<QVariantMap>{{{"ID", 1}, {"PPCODE", "PP01"}, {"DESCRIPTION", "DIABETIC FOOT INFECTION"},
                                      {"AllowSeparateClaim", "1"}},
                                     {{"ID", 2}, {"PPCODE", "PP02"}, {"DESCRIPTION", "ESSENTIAL HYPERTENSION"},
                                      {"AllowSeparateClaim", "0"}},
                                     {{"ID", 3}, {"PPCODE", "PP03"}, {"DESCRIPTION", "PRESSURE INJURY, PATIENT'S HEEL"},
                                      {"AllowSeparateClaim", "1"}}});
        // The patient has all three problems, so when PP02 is absent from the combo box the reason
        // is its claim setting and not a missing patient row.
        for (const char *code : {"PP01", "PP02", "PP03"})
            db.insert(QStringLiteral("STATION..tbPatientProblem"),
                      QVariantMap{{"IDNum", kIdNum}, {"PPCODE", code}, {"StartDate", "2026-12-09 10:00:00"}});
        // Three lines of the bill and one medicine from the ward's stock.
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QList<QVariantMap>{{{"RefNum", "CS0009001"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", "L001"},
                                      {"Amount", 350.0}, {"TransDate", "2026-12-09 06:00:00"}},
                                     {{"RefNum", "CS0009002"}, {"IDNum", kIdNum}, {"RevenueID", "NS"}, {"ItemID", "NS-DRESS"},
                                      {"Amount", 450.0}, {"TransDate", "2026-12-10 06:00:00"}},
                                     {{"RefNum", "CS0009003"}, {"IDNum", kIdNum}, {"RevenueID", "NS"}, {"ItemID", "NS-NEB"},
                                      {"Amount", 150.0}, {"TransDate", "2026-12-11 06:00:00"}},
                                     {{"RefNum", "CS0009004"}, {"IDNum", "2619002"}, {"RevenueID", "NS"},
                                      {"ItemID", "NS-NEB"}, {"Amount", 150.0}, {"TransDate", "2026-12-11 06:00:00"}}});
        // The medicine comes from the stock card and not from the bill. Once assigned, it is
        // stored with Source 0 where the bill's lines get 1, which is how the tests tell the two
        // kinds apart.
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{"RefNum", "PH0009001"}, {"ItemID", "PH-PARA5"}, {"LocationID", "L05"}, {"IDNum", kIdNum},
                              {"Quantity", -4}, {"TransDate", "2026-12-10 12:00:00"}, {"Kind", "I"},
                              {"RevenueID", "PH"}, {"Amount", 22.0}});
    }

    // Procedures are registered by name without reference to this fixture's connection, so they
    // are taken out here and a failing one cannot reach the next test. This runs after every test
    // of the class, including those that registered nothing.
    ~ChargesByProblemTest() override
    {
        // This name and the next must stay the same as those passed to registerStandInProcedure in
        // the two failure tests.
        db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AppendPatientProblemID_forTesting"));
        db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_RemovePatientProblemCode"));
    }

    /// The dialog as the discharge order opens it, loaded.
    frmListOfCharges &open()
    {
        // The patient is set before load(), which reads the lists for that patient. The text put
        // in txtPP does not choose a problem: after load() the combo box still stands at -1, and a
        // test that needs a problem calls choose().
        frmListOfCharges &form = ui::form<frmListOfCharges>();
        form.setPatient(patient());
        form.txtPP->setText(QStringLiteral("DIABETIC FOOT INFECTION"));
        form.load();
        return form;
    }

    // Selects the entry and then calls the click handler, which loads the problem's charges into
    // the lower grid. A description that is not offered makes findText return -1, which clears the
    // selection instead of failing, so a misspelt text shows up later as an invalid problem.
    static void choose(frmListOfCharges &form, const QString &description)
    {
        form.cboPatientProblem->setCurrentIndex(form.cboPatientProblem->findText(description));
        form.cboPatientProblem_Click();
    }

    // The handler takes no row argument and works on the grid's current row, so the row has to be
    // set first.
    static void doubleClickUpper(frmListOfCharges &form, int row)
    {
        form.mshCharges->setRow(row);
        form.mshCharges_DblClick();
    }

    /// The slips of a grid's rows, "" for a blank row.
    static QStringList slips(const ui::FlexGrid &grid)
    {
        // Row 0 holds the headings, so reading starts at 1. The blank row below the charges is
        // included, which is why the expected lists end in an empty string.
        QStringList rows;
        for (int row = 1; row < grid.Rows(); ++row)
            rows << grid.TextMatrix(row, ChargeCol::Slip);
        return rows;
    }

    // Joins the mark and the copied flag of each row: "1" is plain, "2" is marked, and a following
    // "A" says the charge has already gone to the lower grid. "1A" is therefore a row unmarked
    // again after it was copied, and a blank row that was not clicked gives "".
    static QStringList marks(const ui::FlexGrid &grid)
    {
        QStringList rows;
        for (int row = 1; row < grid.Rows(); ++row)
            rows << grid.TextMatrix(row, ChargeCol::Mark) + grid.TextMatrix(row, ChargeCol::Copied);
        return rows;
    }

    /// The assignments on file: "slip=code/flag", by slip.
    QStringList assigned()
    {
        // The order by RefNum rides along in the filter text, so the result does not depend on the
        // order of insertion: CS slips come before PH slips even where the medicine was copied
        // first.
        QStringList rows;
        const db::Recordset all = db.rows(QStringLiteral("STATION..tbNursePatientProblemCharge"), QStringLiteral("1 = 1 ORDER BY RefNum"));
        for (int row = 0; row < all.recordCount(); ++row)
            rows << all.value(row, QStringLiteral("RefNum")).toString() + QStringLiteral("=") +
                        all.value(row, QStringLiteral("PPCode")).toString() + QStringLiteral("/") +
                        all.value(row, QStringLiteral("Source")).toString();
        return rows;
    }
};

// Checks the state before any choice is made. The problem code is then the placeholder "X" and not
// an empty string, and the lower grid has just its blank row.
TEST_F(ChargesByProblemTest, OpensWithTheClaimableProblemsThePostedChargesAndNoProblemChosen)
{
    frmListOfCharges &form = open();
    QStringList offered;
    for (int i = 0; i < form.cboPatientProblem->count(); ++i)
        offered << form.cboPatientProblem->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("DIABETIC FOOT INFECTION"), QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL")}));
    EXPECT_EQ(form.cboPatientProblem->currentIndex(), -1);
    EXPECT_EQ(form.problemCode(), QStringLiteral("X"));
    // The posted charges by date, one blank row below; the other patient's
    // charge is not there.
    EXPECT_EQ(slips(*form.mshCharges), (QStringList{QStringLiteral("CS0009001"), QStringLiteral("CS0009002"),
                                                    QStringLiteral("PH0009001"), QStringLiteral("CS0009003"), QString()}));
    EXPECT_EQ(form.mshCharges->TextMatrix(3, ChargeCol::Description), QStringLiteral("PARACETAMOL 500 MG TABLET"));
    // The key column has a heading and a value in each charge row but a width of 0, so it is
    // hidden from the nurse while the code can still read it.
    EXPECT_EQ(form.mshCharges->TextMatrix(0, ChargeCol::ChargeKey), QStringLiteral("ChargeKey"));
    EXPECT_EQ(slips(*form.mshChargesForPP), QStringList{QString()});
    // The widths use integer division: 7335 / 15 is 489, and 7335 / 13 is 564 with the remainder
    // dropped. UpperOnly is the one column listed whose width differs between the grids, 300 above
    // and 0 below.
    const struct
    {
        int col;
        int upper;
        int lower;
    } widths[] = {{ChargeCol::Mark, 0, 0}, {ChargeCol::Department, 7335 / 15, 7335 / 15}, {ChargeCol::Item, 7335 / 13, 7335 / 13},
                  {ChargeCol::Description, 5000, 5000}, {ChargeCol::StockLocation, 0, 0}, {ChargeCol::UpperOnly, 300, 0}, {ChargeCol::ChargeKey, 0, 0}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.col);
        EXPECT_EQ(form.mshCharges->ColWidth(w.col), w.upper);
        EXPECT_EQ(form.mshChargesForPP->ColWidth(w.col), w.lower);
    }
}

// A double click switches the mark between "1" and "2" and then copies the rows that are marked
// and do not yet carry the "A". The flag outlives unmarking, so a third click marks the row again
// without a second copy. On the blank row the first click turns "" into "1" and the second gives
// "2", yet nothing is copied because there is no charge in it.
TEST_F(ChargesByProblemTest, MarkingRecoloursAndCopiesAChargeOnce)
{
    const QColor red = ui::colorFromNumber(ui::vbRed);
    const QColor windowText = ui::colorFromNumber(ui::vbWindowText);
    const struct
    {
        const char *name;
        int returnedMarked; ///< a row the procedure returned with "2", 0 none
        std::vector<int> clicks;
        QStringList marks;
        QStringList copied; ///< slips of the lower grid
    } cases[] = {
        {"once: red and copied", 0, {2}, {"1", "2A", "1", "1", ""}, {"CS0009002", ""}},
        {"twice: back to plain, the copy stays", 0, {2, 2}, {"1", "1A", "1", "1", ""}, {"CS0009002", ""}},
        {"three times: not copied again", 0, {2, 2, 2}, {"1", "2A", "1", "1", ""}, {"CS0009002", ""}},
        {"two charges in the order marked", 0, {4, 1}, {"2A", "1", "1", "2A", ""}, {"CS0009003", "CS0009001", ""}},
        {"the blank row is marked but never copied", 0, {5, 5}, {"1", "1", "1", "1", "2"}, {""}},
        {"a row returned marked goes with the next marking", 3, {1}, {"2A", "1", "2A", "1", ""},
         {"CS0009001", "PH0009001", ""}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmListOfCharges &form = open();
        // Writing the cell directly marks the row without running the click handler, so it is
        // marked but not copied. The next double click, on row 1, picks up both rows in grid
        // order: CS0009001, then PH0009001 from row 3.
        if (c.returnedMarked)
            form.mshCharges->setTextMatrix(c.returnedMarked, ChargeCol::Mark, QStringLiteral("2"));
        for (int row : c.clicks)
            doubleClickUpper(form, row);
        EXPECT_EQ(marks(*form.mshCharges), c.marks);
        EXPECT_EQ(slips(*form.mshChargesForPP), c.copied);
        const int last = c.clicks.back();
        // The colour follows the mark and not the copied flag: after two clicks on row 2 it reads
        // "1A" and must be back to the window's text colour although its copy remains below.
        const QColor expected = form.mshCharges->TextMatrix(last, ChargeCol::Mark) == QLatin1String("1") ? windowText : red;
        EXPECT_EQ(form.mshCharges->CellForeColor(last, ChargeCol::Mark), expected);
        EXPECT_EQ(form.mshCharges->CellForeColor(last, ChargeCol::ChargeKey), expected);
        EXPECT_EQ(form.mshCharges->Row(), last);
        // A copied charge brings its key and numbers its row; the column
        // shown only above stays behind.
        if (c.copied.size() > 1) {
            EXPECT_EQ(form.mshChargesForPP->TextMatrix(1, ChargeCol::RowNumber), QStringLiteral("1"));
            EXPECT_FALSE(form.mshChargesForPP->TextMatrix(1, ChargeCol::ChargeKey).isEmpty());
            EXPECT_EQ(form.mshChargesForPP->TextMatrix(1, ChargeCol::Copied), QString());
        }
        // Unloading makes the next open() start from the database, without this case's marks and
        // copies.
        ui::unload<frmListOfCharges>();
    }
}

// Follows assignments through two saves. The first stores rows 3 and 4 under PP03. The second
// sends those two again together with CS0009001, and the table must then hold three rows, so a
// charge that was already assigned is not stored twice.
TEST_F(ChargesByProblemTest, SaveAssignsEveryCompleteRowAndTheProblemListsThemAfterwards)
{
    frmListOfCharges &form = open();
    choose(form, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
    EXPECT_EQ(form.problemCode(), QStringLiteral("PP03"));
    doubleClickUpper(form, 3); // the medicine from the ward's stock
    doubleClickUpper(form, 4);
    signAs(kNurse);
    script.answer(ui::vbOK);
    form.cmdSave[0]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Successffuly Saved")});
    EXPECT_FALSE(ui::isLoaded<frmListOfCharges>());
    EXPECT_EQ(assigned(), (QStringList{QStringLiteral("CS0009003=PP03/1"), QStringLiteral("PH0009001=PP03/0")}));

    // Opened again: the problem's charges, two blank rows below them; a
    // second save sends them again and changes nothing.
    frmListOfCharges &again = open();
    choose(again, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
    EXPECT_EQ(slips(*again.mshChargesForPP),
              (QStringList{QStringLiteral("PH0009001"), QStringLiteral("CS0009003"), QString(), QString()}));
    // After the reload this column shows the code a charge is assigned to, here on row 4, which is
    // CS0009003.
    EXPECT_EQ(again.mshCharges->TextMatrix(4, ChargeCol::UpperOnly), QStringLiteral("PP03"));
    doubleClickUpper(again, 1);
    // The new copy goes below the first of the two blank rows, so a blank row now stands between
    // the charges. The save has to pass over it and still reach CS0009001 beneath.
    EXPECT_EQ(slips(*again.mshChargesForPP), (QStringList{QStringLiteral("PH0009001"), QStringLiteral("CS0009003"),
                                                          QString(), QStringLiteral("CS0009001"), QString()}));
    signAs(kNurse);
    script.answer(ui::vbOK);
    again.cmdSave[0]->click();
    EXPECT_EQ(assigned(), (QStringList{QStringLiteral("CS0009001=PP03/1"), QStringLiteral("CS0009003=PP03/1"),
                                       QStringLiteral("PH0009001=PP03/0")}));
}

// Another station assigned a charge she copied down, or took one off the
// problem, after her lists were read: her Save, which assigns every row it
// shows, would move it back unseen. It writes nothing and tells her so, the
// window open with her rows.
TEST_F(ChargesByProblemTest, ASaveOverChargesChangedAtAnotherStationWritesNothing)
{
    const QString told = QStringLiteral("The charges of the patient problem were changed at another station since this "
                                        "window read them. Nothing was saved; your entries are still on the screen.");
    const struct
    {
        const char *name;
        std::function<void(frmListOfCharges &)> meanwhile;
        QStringList stored;
    } cases[] = {
        {"her copied charge assigned to another problem",
         [this](frmListOfCharges &form) {
             // The row uses the ChargeKey of the charge she has just copied, read from the grid,
             // so it stands for the same charge. Its PP01 must survive her save under PP03.
             db.insert(QStringLiteral("STATION..tbNursePatientProblemCharge"),
                       QVariantMap{{"ChargeKey", form.mshCharges->TextMatrix(4, ChargeCol::ChargeKey)}, {"Source", "1"},
                                   {"RevenueID", "NS"}, {"ItemID", "NS-NEB"}, {"RefNum", "CS0009003"}, {"PPCode", "PP01"}});
         },
         {QStringLiteral("CS0009003=PP01/1")}},
        {"an assigned charge taken off the problem",
         [this](frmListOfCharges &) { db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge")); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each begins by clearing what the case before left
        // assigned.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        // The second case needs a charge already on the problem before the dialog is read, and it
        // is recognised by the start of its name. Rewording that name without this test would skip
        // the setup, and the deletion would have nothing to take away.
        if (QLatin1String(c.name).startsWith(QLatin1String("an assigned"))) {
            frmListOfCharges &first = open();
            choose(first, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
            doubleClickUpper(first, 1);
            signAs(kNurse);
            script.answer(ui::vbOK);
            first.cmdSave[0]->click();
            ASSERT_EQ(assigned(), QStringList{QStringLiteral("CS0009001=PP03/1")});
        }
        frmListOfCharges &form = open();
        choose(form, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
        doubleClickUpper(form, 4);
        // The change must come after the dialog has read its lists and before the save; made any
        // earlier, it would be part of what she sees.
        c.meanwhile(form);
        script.clearShown();
        signAs(kNurse);
        script.answer(ui::vbOK);
        form.cmdSave[0]->click();
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_EQ(script.messages(), QStringList{told});
        EXPECT_EQ(assigned(), c.stored);
        EXPECT_TRUE(ui::isLoaded<frmListOfCharges>());
        EXPECT_TRUE(slips(*form.mshChargesForPP).contains(QStringLiteral("CS0009003"))) << "her rows stay";
        form.markClean();
        ui::unload<frmListOfCharges>();
    }
}

// The rows of a save go to the server as one batch: three rows cost the
// round trips one does.
TEST_F(ChargesByProblemTest, ASavesRoundTripsDoNotGrowWithItsRows)
{
    QList<quint64> trips;
    for (const QList<int> &rows : {QList<int>{1}, QList<int>{1, 3, 4}}) {
        // Clearing the table lets both passes start alike. Otherwise CS0009001 from the first pass
        // would already be listed under the problem in the second.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        frmListOfCharges &form = open();
        choose(form, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
        for (int row : rows)
            doubleClickUpper(form, row);
        signAs(kNurse);
        script.answer(ui::vbOK);
        // The count starts after opening, choosing and copying, so it covers the save click alone.
        // The two totals are compared with each other and not with a fixed number, which leaves
        // the save free to change its cost as long as the rows do not add to it.
        const quint64 before = db.connection().roundTrips();
        form.cmdSave[0]->click();
        trips << db.connection().roundTrips() - before;
        EXPECT_EQ(assigned().size(), rows.size());
    }
    EXPECT_EQ(trips[0], trips[1]);
}

// With no problem chosen the save stops at one message. With one chosen, an abandoned signature
// brings a question: No leaves the dialog open with the copies, Yes asks for a signature again. In
// the last case the signers are an empty one and then the nurse, and the boxes are answered Yes
// and then OK.
TEST_F(ChargesByProblemTest, SaveStopsOnAnInvalidProblemAndAsksAgainAfterAnAbandonedValidation)
{
    const QString askAgain = QStringLiteral("Charges were not saved. \r\nAre you sure you want to save these charges?");
    const struct
    {
        const char *name;
        bool chooses;
        int retries;   ///< abandoned validations, each followed by the question
        int lastRetry; ///< the answer to the last question
        bool saved;
    } cases[] = {
        {"no problem chosen", false, 0, 0, false},
        {"abandoned, then No", true, 1, ui::vbNo, false},
        {"abandoned, Yes, then signed", true, 1, ui::vbYes, true},
    };
    // The table is not cleared between these cases, so the one that saves has to stay last; a
    // later case expecting no assignments would find its row.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        frmListOfCharges &form = open();
        if (c.chooses)
            choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
        doubleClickUpper(form, 1);
        QStringList expected;
        if (!c.chooses) {
            script.answer(ui::vbOK);
            expected << QStringLiteral("Invalid selection for Patient Problem.");
        }
        // The abandoned signatures, then the nurse's where the save goes on.
        QStringList signers(c.retries, QString());
        if (c.saved)
            signers << kNurse;
        // Where no signature is expected, a single abandoned one is set up, so a save that wrongly
        // went on to validation would still not be signed.
        signInTurn(signers.isEmpty() ? QStringList{QString()} : signers);
        for (int i = 0; i < c.retries; ++i) {
            script.answer(c.lastRetry);
            expected << askAgain;
        }
        if (c.saved) {
            script.answer(ui::vbOK);
            expected << QStringLiteral("Successffuly Saved");
        }
        form.cmdSave[0]->click();
        EXPECT_EQ(script.messages(), expected);
        // Zero pending answers shows that every box scripted for this case did appear.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(assigned().size(), c.saved ? 1 : 0);
        EXPECT_EQ(ui::isLoaded<frmListOfCharges>(), !c.saved);
        // After a successful save the dialog is unloaded and the reference must not be used, so
        // the lower grid is read just in the cases that did not save.
        if (!c.saved) { // the copy waits for the nurse
            EXPECT_EQ(slips(*form.mshChargesForPP), (QStringList{QStringLiteral("CS0009001"), QString()}));
        }
        ui::unload<frmListOfCharges>();
    }
}

// Lets the first, second and third of three rows fail in turn. When the third fails, two inserts
// have already run, so an empty table afterwards shows they were rolled back along with the
// failing row.
TEST_F(ChargesByProblemTest, AFailingRowWritesNoneOfTheSave)
{
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        // The counter lives in the lambda's own capture, which is why it is mutable, and
        // registering a new lambda on each pass starts it from 0 again. Rows before the failing
        // one are really inserted, otherwise there would be nothing to roll back.
        db::registerStandInProcedure(
            QStringLiteral("STATION..Nurse_AppendPatientProblemID_forTesting"),
            [failing, row = 0](db::StandInSession &connection, const QVariantList &arguments) mutable {
                if (++row == failing)
                    throw db::DbError(QStringLiteral("The charge is locked by billing."));
                // The arguments do not come in column order: the source flag is last, at index 5,
                // while the revenue, item, slip and problem code are at 1 to 4.
                connection.execute(QStringLiteral("INSERT INTO STATION..tbNursePatientProblemCharge "
                                                  "(ChargeKey, Source, RevenueID, ItemID, RefNum, PPCode) VALUES (?, ?, ?, ?, ?, ?)"),
                                   {arguments[0], arguments[5], arguments[1], arguments[2], arguments[3], arguments[4]});
                return db::Recordset();
            },
            6);
        script.clearShown();
        frmListOfCharges &form = open();
        choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
        for (int row : {1, 2, 4})
            doubleClickUpper(form, row);
        signAs(kNurse);
        script.answer(ui::vbOK);
        form.cmdSave[0]->click();
        EXPECT_TRUE(assigned().isEmpty());
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The charge is locked by billing.")));
        EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
        EXPECT_FALSE(db.connection().inTransaction());
        EXPECT_TRUE(ui::isLoaded<frmListOfCharges>());
        ui::unload<frmListOfCharges>();
    }
}

// Removal is a double click on an assigned row of the lower grid, followed by a question and a
// signature. The unsaved copy of CS0009001 is there to show the reload: it disappears in every
// case, including those where the assigned charge is kept.
TEST_F(ChargesByProblemTest, RemovingAnAssignedChargeAsksValidatesAndReloadsBothLists)
{
    const QString question = QStringLiteral("Are you sure you want to remove this item? ");
    const QString askAgain = QStringLiteral("Changes not saved. \r\nAre you sure you want to save these charges?");
    const struct
    {
        const char *name;
        std::vector<int> answers; ///< message answers after the question, in order (0: Enter)
        int validation;           ///< 0 none, 1 abandoned then the retry question, 2 signed
        bool removed;
    } cases[] = {
        {"No keeps it", {ui::vbNo}, 0, false},
        {"Enter keeps it", {0}, 0, false},
        {"abandoned and not retried keeps it", {ui::vbYes}, 1, false},
        {"signed removes it", {ui::vbYes}, 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        frmListOfCharges &form = open();
        choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
        doubleClickUpper(form, 2);
        signAs(kNurse);
        script.answer(ui::vbOK);
        form.cmdSave[0]->click();
        ASSERT_EQ(assigned(), QStringList{QStringLiteral("CS0009002=PP01/1")});

        script.clearShown();
        frmListOfCharges &again = open();
        choose(again, QStringLiteral("DIABETIC FOOT INFECTION"));
        doubleClickUpper(again, 1); // a copy not yet saved
        // An answer of 0 presses Enter on the box instead of choosing a button. The charge must be
        // kept, so the box's default has to be No.
        if (c.answers[0] == 0)
            script.pressOnBox(Qt::Key_Return);
        else
            script.answer(c.answers[0]);
        if (c.validation == 1) {
            signAs({});
            script.answer(ui::vbNo);
        } else if (c.validation == 2) {
            signAs(kNurse);
        }
        // Row 1 is the stored CS0009002; the unsaved copy stands further down, so the removal is
        // aimed at a charge that is in the database.
        again.mshChargesForPP->setRow(1);
        again.mshChargesForPP_DblClick();
        QStringList expected{question};
        if (c.validation == 1)
            expected << askAgain;
        EXPECT_EQ(script.messages(), expected);
        EXPECT_EQ(assigned().isEmpty(), c.removed);
        // Both lists come from the database again: the unsaved copy is gone.
        EXPECT_EQ(marks(*again.mshCharges), (QStringList{"1", "1", "1", "1", ""}));
        EXPECT_EQ(slips(*again.mshChargesForPP),
                  c.removed ? QStringList{QString()} : (QStringList{QStringLiteral("CS0009002"), QString(), QString()}));
        EXPECT_EQ(script.pending(), 0);
        ui::unload<frmListOfCharges>();
    }
}

TEST_F(ChargesByProblemTest, AFailingRemovalIsReportedAndTheListsReloaded)
{
    // The return type is written out because the body does nothing but throw, and a lambda without
    // it would be deduced to return void.
    db::registerStandInProcedure(
        QStringLiteral("STATION..Nurse_RemovePatientProblemCode"),
        [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("The charge is locked by billing."));
        },
        6);
    frmListOfCharges &first = open();
    choose(first, QStringLiteral("DIABETIC FOOT INFECTION"));
    doubleClickUpper(first, 1);
    signAs(kNurse);
    script.answer(ui::vbOK);
    first.cmdSave[0]->click();
    script.clearShown();

    frmListOfCharges &form = open();
    choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
    doubleClickUpper(form, 2);
    // The answers are queued in the order the boxes appear: Yes to the removal question, then OK
    // on the error report. The signature in between comes from signAs.
    script.answer(ui::vbYes);
    signAs(kNurse);
    script.answer(ui::vbOK);
    form.mshChargesForPP->setRow(1);
    form.mshChargesForPP_DblClick();
    ASSERT_EQ(script.messages().size(), 2);
    EXPECT_TRUE(script.messages()[1].endsWith(QStringLiteral("Please notify your IT department.")));
    // The refused removal leaves the assignment stored, and the reload shows it again while the
    // unsaved copy of CS0009002 is dropped.
    EXPECT_EQ(assigned(), QStringList{QStringLiteral("CS0009001=PP01/1")});
    EXPECT_EQ(slips(*form.mshChargesForPP), (QStringList{QStringLiteral("CS0009001"), QString(), QString()}));
    EXPECT_EQ(marks(*form.mshCharges), (QStringList{"1", "1", "1", "1", ""}));
}


// Charges marked and copied to a problem, not yet saved, are the nurse's
// work: Close, Escape and choosing another problem (whose lists replace
// them) ask first; No keeps them, Yes lets them go. Untouched, nothing is
// asked.
TEST_F(ChargesByProblemTest, MarkedChargesNotYetSavedAskBeforeTheyGo)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    frmListOfCharges &form = open();
    // The dialog is shown here because the test later judges by isVisible() whether it stayed open
    // or closed.
    form.show();
    choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
    choose(form, QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
    EXPECT_TRUE(script.messages().isEmpty());

    doubleClickUpper(form, 1);
    const QStringList copied = slips(*form.mshChargesForPP);
    ASSERT_TRUE(copied.contains(QStringLiteral("CS0009001")));
    script.answer(ui::vbNo);
    choose(form, QStringLiteral("DIABETIC FOOT INFECTION"));
    // Refusing must also put the combo box back to the problem whose charges are on the screen;
    // otherwise the copies would appear under a different problem from the one they were made for.
    EXPECT_EQ(form.cboPatientProblem->currentText(), QStringLiteral("PRESSURE INJURY, PATIENT'S HEEL"));
    script.answer(ui::vbNo);
    form.cmdSave[1]->click();
    script.answer(ui::vbNo);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(slips(*form.mshChargesForPP), copied) << "No keeps the copies";

    script.answer(ui::vbYes);
    form.cmdSave[1]->click();
    EXPECT_FALSE(form.isVisible());
    // Four questions are expected: the change of problem, Close and Escape, each answered No, and
    // the last Close answered Yes. The two changes of problem before anything was marked add none.
    EXPECT_EQ(script.messages(), QStringList(4, question));
    EXPECT_EQ(assigned(), QStringList{});
}

} // namespace
