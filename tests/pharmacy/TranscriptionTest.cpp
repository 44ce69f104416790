#include "pharmacy/PharmacyFixture.h"
#include "support/CellLeaveWays.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"
#include "support/SaveAgainAfterDoubt.h"
#include "support/SaveFaults.h"

#include <QLabel>

namespace {

using Line = QStringList; // code, description, dosage, quantity, amount, remarks, generic, unit price

// Holds the seeded items and the helpers for opening, filling and saving notes. The lookup objects
// live in modStart globals, so they are set up for each test and must not be used once the
// fixture's database is gone.
class TranscriptionTest : public PharmacyTest
{
protected:
    // Seeds one item for each outcome of a code lookup: 2001 active without a generic, 2002
    // inactive, 2003 active with a generic, and 2101 in another item class. The lookup objects are
    // connected afterwards to the same database.
    TranscriptionTest()
    {
        db.insert(QStringLiteral("INVENTORY..tbForGeneric"), QVariantMap{{"GenericID", "G-OMEP"}, {"GenericName", "OMEPRAZOLE"}});
        // Adds an item together with its price at one location. A null generic is stored as a null
        // GenericID, not as empty text, which makes 2001 an item that a search by generic cannot
        // match.
        const auto item = [this](const char *code, const char *name, const char *status, const char *generic) {
            db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
                      QVariantMap{{"ItemID", code}, {"Description", name}, {"Status", status}, {"ItemClassCode", "20"},
                                  {"GenericID", generic ? QVariant(QString::fromLatin1(generic)) : QVariant()},
                                  {"ItemClassificationID", "GIT"}});
            // The selling price of 7.5 is the figure the lookup test expects as unit price and as
            // the amount of one piece; the average cost of 3 differs from it, so a mix-up of the
            // two would show.
            db.insert(QStringLiteral("INVENTORY..tbinvent"),
                      QVariantMap{{"LocationID", "L01"}, {"ItemID", code}, {"SellingPrice", 7.5}, {"AverageCost", 3}});
        };
        item("2001", "PARACETAMOL 500 MG TAB", "A", nullptr);
        item("2002", "METAMIZOLE 500 MG TAB", "I", nullptr);
        item("2003", "OMEPRAZOLE 40 MG CAP", "A", "G-OMEP");
        // A central-supply item: found by its code, but not among the pharmacy's.
        db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
                  QVariantMap{{"ItemID", "2101"}, {"Description", "GAUZE PAD 4 X 4"}, {"Status", "A"}, {"ItemClassCode", "21"}});
        // The windows find these objects through the globals, so they have to exist before a test
        // opens a form.
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugList = std::make_shared<clsListDrugs>();
        modStart::DrugList->InitConnection(db.connection());
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        // Drug lookup is the starting state; a test that wants generics first switches this
        // itself.
        modStart::Bygeneric = false;
    }
    ~TranscriptionTest() override
    {
        // Forms go first, while the lookup objects and the database they may use still exist.
        ui::Forms::unloadAll();
        // Qt delays objects passed to deleteLater until an event loop handles them. Sending the
        // deferred deletes here destroys them now instead of during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::Drug.reset();
        modStart::DrugList.reset();
        modStart::Bygeneric = false;
    }

    // Opens the notes for the fixture's patient, runs act inside the modal window and tells
    // whether the window was still loaded when act finished. A save that went through closes the
    // window and gives false; a refused or failed one gives true.
    bool notes(const std::function<void(frmTranscription &)> &act)
    {
        // Stays false if the handler never runs, so a window that failed to open cannot pass for
        // one that was kept open.
        bool open = false;
        script.onModal(QStringLiteral("frmTranscription"), [&](QDialog &form) {
            act(static_cast<frmTranscription &>(form));
            // Has to be read before the next line closes the window, or the result would say
            // nothing about what act did.
            open = ui::isLoaded<frmTranscription>();
            testsupport::closeUnasked(form);
        });
        // The handler is registered before this point because showModal does not return until the
        // window closes. The patient is set before showing, so the window has one from the start.
        frmTranscription &form = ui::form<frmTranscription>();
        form.Patient = patient();
        ui::showModal(form);
        ui::unload<frmTranscription>();
        return open;
    }

    // Sets the whole text at once and sends just the Return as a key press. What gets exercised is
    // the handling of Return at the grid's current cell, not the filtering of single keys.
    static void type(frmTranscription &form, const QString &text)
    {
        form.txtEntry->setText(text);
        QTest::keyClick(form.txtEntry, Qt::Key_Return);
    }

    // Puts lines straight into the grid and the line store, past the checks of the entry box. That
    // is how the save tests can hold quantities such as 1/2 that typing might not let through.
    static void fill(frmTranscription &form, const QList<Line> &lines)
    {
        ui::FlexGrid &grid = *form.mshflexEntry;
        // Row 0 is the header and one blank row stays below the last line: one line gives 3 rows,
        // with the line in row 1 and row 2 empty. An empty list leaves the header and one blank
        // row.
        grid.setRows(int(lines.size()) + 2);
        for (int row = 1; row <= lines.size(); ++row) {
            grid.setTextMatrix(row, 0, QString::number(row));
            const QStringList &texts = lines[row - 1];
            // A line may be given with fewer than eight texts; the missing ones at its end become
            // empty.
            const auto text = [&](int i) { return i < texts.size() ? texts[i] : QString(); };
            // The first six texts keep their places. Three unused fields follow, so the generic
            // flag and the unit price land in the tenth and eleventh places.
            form.lines().put(row, {text(0), text(1), text(2), text(3), text(4), text(5), {}, {}, {}, text(6), text(7)});
        }
    }

    int saved() { return db.count(QStringLiteral("STATION..tbNurseTranscription")); }
    // Reads the first column of the first row. This is the next number to be used: a save that
    // finds 4000 takes AS4000 and leaves 4001.
    int counter() { return db.rows(QStringLiteral("BILLING..tbAssessmentNum")).value(0, 0).toInt(); }

    /// A save of one note as the nurse makes it, for the fault sweep and
    /// the question after a save in doubt: the notes opened for each step
    /// as the pharmacy menu opens them (they close after a save that went
    /// through), `form` pointing at them meanwhile.
    testsupport::SaveSweepKind notesSave(frmTranscription *&form)
    {
        // The lambdas below refer to the caller's own pointer, not to a copy, so that variable
        // must outlive the returned kind. They may be called only while a step runs inside
        // inWindow, when the pointer is set.
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Transcription");
        kind.inWindow = [this, &form](const std::function<void()> &step) {
            notes([&](frmTranscription &opened) {
                form = &opened;
                step();
            });
            // The window is unloaded by now, so the pointer is cleared rather than left dangling
            // between steps.
            form = nullptr;
        };
        kind.fill = [&form] { fill(*form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "FOR FEVER", "0", "7.5"}}); };
        kind.clickSave = [&form] { form->cmdMedOption[0]->click(); };
        kind.written = [this] { return saved(); };
        // Asks first whether the window is loaded, since after a successful save there is no form
        // left to read. Finding code 2001 in row 1 then means the note is still there.
        kind.typingKept = [&form] {
            return ui::isLoaded<frmTranscription>() && form->mshflexEntry->TextMatrix(1, frmTranscription::colCode) == QLatin1String("2001");
        };
        return kind;
    }
};

// Each case types one code into a fresh window and checks either the refusal or the line it
// produced, in both the line store and the visible grid.
TEST_F(TranscriptionTest, TheCodeIsLookedUpAsAGenericFirstOrAsADrug)
{
    struct Case
    {
        const char *name;
        bool byGeneric;
        const char *code;
        // Empty when the code is accepted. A refused code has a message here and an empty row
        // instead.
        QString message;
        QStringList row; // code, description, dosage, quantity, amount, remarks, generic, unit price when accepted
    };
    // With generics looked up first, 2001 has none and falls back to the drug, arriving as PRN
    // with quantity 1 and a blank generic flag; without that setting the flag is 0 and dosage and
    // quantity stay open. Code 2003 found as a generic takes the generic's name plus its
    // classification, OMEPRAZOLE(GIT), with flag 1 and price 0.
    const Case cases[] = {
        {"a drug", false, "2001", {}, {"2001", "PARACETAMOL 500 MG TAB", "", "", "7.5", "", "0", "7.5"}},
        {"a drug where the hospital looks up generics: PRN, one", true, "2001", {},
         {"2001", "PARACETAMOL 500 MG TAB", "PRN", "1", "7.5", "", "", "7.5"}},
        {"a generic", true, "2003", {}, {"2003", "OMEPRAZOLE(GIT)", "", "", "0", "", "1", "0"}},
        {"unknown", false, "9999", QStringLiteral("Code does not exist."), {}},
        {"out of use", false, "2002", QStringLiteral("Record is inactive. Please check build of items."), {}},
        {"a central-supply item", false, "2101", QStringLiteral("Code does not exist."), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        modStart::Bygeneric = c.byGeneric;
        notes([&](frmTranscription &form) {
            // Queued before typing because the message box opens, and needs its answer, inside the
            // key click.
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            type(form, QLatin1String(c.code));
            EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
            if (c.row.isEmpty())
                return;
            // Grid column 0 is the row number, so in the loop below column col is compared with
            // text col - 1 of the expected row.
            const pharmacyEntry::Line &line = form.lines().line(1);
            EXPECT_EQ((QStringList{line.code, line.description, line.frequency, line.quantity, line.amount, line.remarks,
                                   line.generic, line.unitPrice}),
                      c.row);
            // The shown columns show the line.
            for (int col = frmTranscription::colCode; col <= frmTranscription::colRemarks; ++col)
                EXPECT_EQ(form.mshflexEntry->TextMatrix(1, col), c.row[col - 1]);
        });
    }
    modStart::Bygeneric = false;

    // The same medicine twice, and a dosage the code search does not know.
    script.clearShown();
    notes([&](frmTranscription &form) {
        form.mshflexEntry->setRows(3);
        fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "", "0", "7.5"}});
        // Row 2 is the blank row that fill leaves under the first medicine, so the same code is
        // entered as a second line.
        form.mshflexEntry->setRow(2);
        form.mshflexEntry->setCol(frmTranscription::colCode);
        script.answer(ui::vbOK);
        type(form, QStringLiteral("2001"));
        EXPECT_TRUE(form.txtEntry->text().isEmpty());
        form.mshflexEntry->setRow(1);
        form.mshflexEntry->setCol(frmTranscription::colDosage);
        // An unknown dosage opens the code search, which is cancelled here. The dosage is then
        // still unresolved, and the message about it follows.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) { static_cast<frmCodeSearch &>(dialog).cmdCancel->click(); });
        script.answer(ui::vbOK);
        type(form, QStringLiteral("ZZZ"));
    });
    // The shown messages are not cleared between the two steps, so the list holds both in the
    // order they occurred.
    EXPECT_EQ(script.messages(), (QStringList{"Can't request the same medicine.", "Dosage code does not exist."}));
}

TEST_F(TranscriptionTest, ASaveWritesEveryLineInOrderUnderOneNewAssessmentNumber)
{
    const int before = counter();
    // False means the window closed itself after the save.
    EXPECT_FALSE(notes([&](frmTranscription &form) {
        // The three lines differ in their generic flag: 0 for a drug, 1 for a generic and blank
        // for the PRN line. The amounts are quantity times unit price, 6 x 7.5 = 45 and 2 x 5.5 =
        // 11. The apostrophe in the second remark has to reach the table unchanged.
        fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "FOR FEVER", "0", "7.5"},
                    {"2003", "OMEPRAZOLE(GIT)", "OD", "1", "0", "BEFORE BREAKFAST, PATIENT'S OWN", "1", "0"},
                    {"PH-PARA5", "PARACETAMOL 500 MG TABLET", "PRN", "2", "11", "", "", "5.5"}});
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.txtAssessment->text(), QStringLiteral("AS%1").arg(before));
    }));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Transcription successfully saved.")});
    EXPECT_EQ(counter(), before + 1);
    // The second argument is used as a condition, so an always true one is needed to carry the
    // ORDER BY. Sorting by TransNum gives the order in which the lines were written.
    const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("1 = 1 ORDER BY TransNum"));
    // Stops the test here on a wrong count, before the loop reads rows by index.
    ASSERT_EQ(rows.recordCount(), 3);
    const QStringList codes{"2001", "2003", "PH-PARA5"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.value(i, QStringLiteral("ItemID")).toString(), codes[i]);
        EXPECT_EQ(rows.value(i, QStringLiteral("AssessNum")).toString(), QStringLiteral("AS%1").arg(before));
        EXPECT_EQ(rows.value(i, QStringLiteral("UserID")).toString(), kNurse);
        EXPECT_EQ(rows.value(i, QStringLiteral("RoomID")).toString(), QStringLiteral("306"));
        EXPECT_EQ(rows.value(i, QStringLiteral("Stat")).toString(), QStringLiteral("Y"));
    }
    EXPECT_EQ(rows.value(1, QStringLiteral("Remarks")).toString(), QStringLiteral("BEFORE BREAKFAST, PATIENT'S OWN"));
    EXPECT_EQ(rows.value(1, QStringLiteral("IsGeneric")).toString(), QStringLiteral("1"));
}

// Notes whose save was in doubt stay in the grid: Save again asks before
// they go a second time.
TEST_F(TranscriptionTest, SaveAgainAfterASaveInDoubtAsksFirst)
{
    frmTranscription *form = nullptr;
    testsupport::SaveSweepKind kind = notesSave(form);
    testsupport::expectSaveAgainAfterDoubtAsks(db.connection(), kind);
}

// Notes saved while the database fails under the save: told as it ended,
// stored once under one assessment number, the notes kept whenever they
// were not.
TEST_F(TranscriptionTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    frmTranscription *form = nullptr;
    testsupport::SaveSweepKind kind = notesSave(form);
    // Lets the sweep follow the assessment number as well as the stored rows, so a number used up
    // without a saved note can be noticed.
    kind.counter = [&] { return qint64(counter()); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Notes typed and not saved go only when the nurse agrees, however she
// leaves; untouched notes leave without a word.
TEST_F(TranscriptionTest, LeavingAsksBeforeTypedNotesAreDropped)
{
    // The three callbacks open the notes, type a line into them and tell whether that line is
    // still there.
    expectLeavingAsksBeforeTypedLinesAreDropped<frmTranscription>(
        script, [&](const std::function<void(frmTranscription &)> &act) { notes(act); },
        [](frmTranscription &form) {
            fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "FOR FEVER", "0", "7.5"}});
        },
        [](frmTranscription &form) { return form.lines().line(1).code == QLatin1String("2001"); });
    EXPECT_EQ(saved(), 0);
}

TEST_F(TranscriptionTest, RefusedAndFailedSavesWriteNothing)
{
    // Read before the cases run, because the last of them deletes the counter row and the part
    // after the loop puts this value back.
    const int before = counter();
    struct Case
    {
        const char *name;
        QList<Line> lines;
        // Left empty when a case needs no preparation; the loop tests it before calling, since
        // calling an empty std::function throws.
        std::function<void()> arrange;
        QString message;
    };
    // The cases with bad lines each break one rule: row 2 lacks its dosage, 1/2 and 12abc are not
    // whole numbers, 99999999 is above 9,999 and 0 is not above zero. The case without a counter
    // stands last because its row is not restored until the loop is over.
    const Case cases[] = {
        {"nothing entered", {}, {}, QStringLiteral("Please enter medicines to transcribe.")},
        {"a line without its dosage",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "", "0", "7.5"}, {"2003", "OMEPRAZOLE(GIT)", "", "", "0", "", "1", "0"}},
         {},
         QStringLiteral("Please complete or delete row(s) 2.")},
        // Quantities put in the grid past the quantity step.
        {"half a tablet",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "1/2", "7.5", "", "0", "7.5"}},
         {},
         QStringLiteral("You are only allowed to enter whole number for quantity.")},
        {"a quantity with letters",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "12abc", "90", "", "0", "7.5"}},
         {},
         QStringLiteral("You are only allowed to enter whole number for quantity.")},
        {"a quantity past the hospital's limit",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "99999999", "45", "", "0", "7.5"}},
         {},
         QStringLiteral("Quantity should not be more than 9,999.")},
        {"a quantity of nothing",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "0", "0", "", "0", "7.5"}},
         {},
         QStringLiteral("Quantity should be greater than zero(0).")},
        {"no assessment counter",
         {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "", "0", "7.5"}},
         [this] { db.exec(QStringLiteral("DELETE FROM BILLING..tbAssessmentNum")); },
         QStringLiteral("No assessment sequence number set.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        if (c.arrange)
            c.arrange();
        // A refusal must leave the window open with its lines, and no assessment number may appear
        // in it.
        EXPECT_TRUE(notes([&](frmTranscription &form) {
            fill(form, c.lines);
            script.answer(ui::vbOK);
            form.cmdMedOption[0]->click();
            EXPECT_TRUE(form.txtAssessment->text().isEmpty());
        }));
        EXPECT_EQ(script.messages(), QStringList{c.message});
    }
    EXPECT_EQ(saved(), 0);

    // A save failing at its second line gives its number back.
    db.insert(QStringLiteral("BILLING..tbAssessmentNum"), QVariantMap{{"AssessmentNum", before}});
    // Replaces the save procedure with one that inserts its row and then fails for item 2003: abs
    // of the smallest 64-bit integer has no 64-bit result and raises an overflow error. For 2001
    // the CASE gives null and the call succeeds. So one line is fully written and the second
    // inserted before the error, and both must be undone. The WHERE is true for any value and is
    // there to mention parameter 20.
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseTranscription\" (\"IDNum\", \"ItemID\", \"AssessNum\") VALUES (?2, ?4, ?19);\n"
                       "SELECT CASE WHEN ?4 = '2003' THEN abs(-9223372036854775807 - 1) END WHERE ?20 IS NULL OR ?20 IS NOT NULL;"));
    script.clearShown();
    EXPECT_TRUE(notes([&](frmTranscription &form) {
        fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "", "0", "7.5"},
                    {"2003", "OMEPRAZOLE(GIT)", "OD", "1", "0", "", "1", "0"}});
        script.answer(ui::vbOK);
        form.cmdMedOption[0]->click();
        EXPECT_EQ(form.mshflexEntry->TextMatrix(2, 1), QStringLiteral("2003"));
    }));
    // The registration is not tied to the fixture, so it is taken back here to keep it from
    // reaching later tests.
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains(QLatin1String("Please notify your IT department."))) << script.messages()[0].toStdString();
    EXPECT_EQ(saved(), 0);
    // The counter was raised, if at all, inside the same save, so undoing the lines must bring it
    // back too.
    EXPECT_EQ(counter(), before);
}

TEST_F(TranscriptionTest, AQuantityTypedOrPastedIsAWholeNumberWithinTheLimit)
{
    // The argument is the quantity already in the cell, matching the 6 that fill puts there. Each
    // entry carries the text expected in the box, whether it is marked, the message and the final
    // cell.
    for (const QuantityEntry &c : quantityEntries("6")) {
        SCOPED_TRACE(std::string(c.pasted ? "pasted " : "typed ") + c.input);
        script.clearShown();
        EXPECT_TRUE(notes([&](frmTranscription &form) {
            fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "", "0", "7.5"}});
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(frmTranscription::colQuantity);
            // Choosing the row and then the column brings the entry box over the quantity cell. A
            // failure here leaves just this lambda; the checks after notes still run.
            ASSERT_TRUE(form.txtEntry->isVisible());
            // With the old 6 selected, the input replaces it instead of being added to it.
            form.txtEntry->selectAll();
            typeOrPaste(form.txtEntry, c);
            // Box and mark are checked before Return, which may change both.
            EXPECT_EQ(form.txtEntry->text(), QLatin1String(c.box));
            EXPECT_EQ(isMarked(form.txtEntry), c.marked);
            // Looks at the first character: an empty message means that no box is expected and no
            // answer is queued.
            if (*c.message)
                script.answer(ui::vbOK);
            QTest::keyClick(form.txtEntry, Qt::Key_Return);
            EXPECT_EQ(form.mshflexEntry->TextMatrix(1, frmTranscription::colQuantity), QLatin1String(c.cell));
        }));
        EXPECT_EQ(script.messages(), *c.message ? QStringList{QLatin1String(c.message)} : QStringList{});
    }
    EXPECT_EQ(saved(), 0);
}

// The list turns an empty status into a pending line, REVOKED into a revoked one and an order
// reference into one the pharmacy processed. Only the first may be revoked.
TEST_F(TranscriptionTest, OnlyAPendingLineIsRevoked)
{
    const auto line = [this](const char *code, const char *status) {
        db.insert(QStringLiteral("STATION..tbNurseTranscription"),
                  QVariantMap{{"HospNum", kHospNum}, {"IDNum", kIdNum}, {"ItemID", code}, {"Description", code},
                              {"AssessNum", "AS4000"}, {"Status", status}});
    };
    line("2001", "");
    line("2002", "REVOKED");
    line("2003", "OR-778812");
    struct Case
    {
        int row;
        QString message;
    };
    // The two refusals come first and change nothing; the pending line in row 1 is revoked last.
    const Case cases[] = {
        {2, QStringLiteral("Can't revoke this transcription. It is already been REVOKED.")},
        {3, QStringLiteral("Can't revoke this transcription. It is already been PROCESSED BY the PHARMACY.")},
        {1, QStringLiteral("Are you sure to revoke this transcription?")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        script.clearShown();
        script.onModal(QStringLiteral("frmTranscriptionStatus"), [&](QDialog &dialog) {
            auto &status = static_cast<frmTranscriptionStatus &>(dialog);
            // The header and the three seeded lines.
            ASSERT_EQ(status.MSHFlexAssess->Rows(), 4);
            status.MSHFlexAssess->setRow(c.row);
            script.answer(c.row == 1 ? ui::vbYes : ui::vbOK);
            status.cmdOption[0]->click();
            if (c.row == 1) {
                // Column 7 is the status, which has to change in the open window without it being
                // opened again.
                EXPECT_EQ(status.MSHFlexAssess->TextMatrix(1, 7), QStringLiteral("REVOKED"));
            }
        });
        frmTranscriptionStatus &status = ui::form<frmTranscriptionStatus>();
        status.IdNum = kIdNum;
        ui::showModal(status);
        ui::unload<frmTranscriptionStatus>();
        EXPECT_EQ(script.messages(), QStringList{c.message});
    }
    // Two rows: 2002, which was seeded as revoked, and 2001, revoked here. The processed line
    // keeps its order reference.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("Status = 'REVOKED'")), 2);
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("ItemID = '2003'")).text(QStringLiteral("Status")),
              QStringLiteral("OR-778812"));
}

// A line revoked or processed by the pharmacy meanwhile, while the nurse
// answers: the revoke reads its status again inside its save, tells her as
// the list would have and writes nothing.
TEST_F(TranscriptionTest, ALineRevokedOrProcessedMeanwhileIsToldInWordsAndWritesNothing)
{
    struct Case
    {
        const char *status, *told;
    };
    const Case cases[] = {{"REVOKED", "Can't revoke this transcription. It is already been REVOKED."},
                          {"OR-778812", "Can't revoke this transcription. It is already been PROCESSED BY the PHARMACY."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Leaves exactly one line per case, so the UPDATE below can do without a condition.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseTranscription"));
        db.insert(QStringLiteral("STATION..tbNurseTranscription"),
                  QVariantMap{{"HospNum", kHospNum}, {"IDNum", kIdNum}, {"ItemID", "2001"}, {"Description", "2001"},
                              {"AssessNum", "AS4000"}, {"Status", ""}});
        ui::DialogScript nurse;
        // The first callback answers message boxes and the second works the window. The status is
        // changed while the question is open and before Yes is returned, so the list still shows a
        // pending line that the table no longer has.
        nurse.answerAsNurse({[&](const ui::ShownDialog &box) {
                                 if (box.text != QLatin1String("Are you sure to revoke this transcription?"))
                                     return 0;
                                 db.exec(QStringLiteral("UPDATE STATION..tbNurseTranscription SET Status = ?"), {QString::fromLatin1(c.status)});
                                 return int(ui::vbYes);
                             },
                             [](QDialog &dialog) {
                                 auto &status = static_cast<frmTranscriptionStatus &>(dialog);
                                 status.MSHFlexAssess->setRow(1);
                                 status.cmdOption[0]->click();
                                 testsupport::closeUnasked(dialog);
                             }});
        frmTranscriptionStatus &status = ui::form<frmTranscriptionStatus>();
        status.IdNum = kIdNum;
        ui::showModal(status);
        ui::unload<frmTranscriptionStatus>();
        EXPECT_EQ(nurse.messages(), (QStringList{QStringLiteral("Are you sure to revoke this transcription?"), QString::fromLatin1(c.told)}));
        // In the REVOKED case the status alone could not tell whose change it was. An empty
        // RevokeDate shows that this window's revoke wrote nothing.
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseTranscription")).text(QStringLiteral("RevokeDate")), QString());
    }
}

// A pending line revoked while the database fails under the revoke: told
// as it ended, revoked once; a second click on the line a list not read
// again still shows is refused in words and writes nothing.
TEST_F(TranscriptionTest, ARevokeIsToldAsItEndedAndMadeOnce)
{
    int made = 0;
    QString current;
    frmTranscriptionStatus *status = nullptr;
    // Finds the current line by its assessment number in column 5, since lines revoked earlier in
    // the sweep stay in the list. Gives -1 when it is not listed.
    const auto rowOf = [&] {
        const ui::FlexGrid &list = *status->MSHFlexAssess;
        for (int row = 1; row < list.Rows(); ++row) {
            if (list.TextMatrix(row, 5) == current)
                return row;
        }
        return -1;
    };
    const auto opens = testsupport::opensEachTime<frmTranscriptionStatus>(script, status, [](frmTranscriptionStatus &list) {
        list.IdNum = kIdNum;
    });
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Transcription revoked");
    // A pending line to revoke, listed as the window opens.
    kind.inWindow = [&](const std::function<void()> &step) {
        // A new line is made on the first step and whenever the current one is no longer pending.
        // After a revoke that failed, the same line is used again, so the retry acts on what the
        // fault left behind. The numbers run AS5001, AS5002 and so on.
        if (current.isEmpty()
            || db.count(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("AssessNum = ? AND Status = ''"), {current}) == 0) {
            current = QStringLiteral("AS%1").arg(5000 + ++made);
            db.insert(QStringLiteral("STATION..tbNurseTranscription"),
                      QVariantMap{{"HospNum", kHospNum}, {"IDNum", kIdNum}, {"ItemID", "2001"}, {"Description", "PARACETAMOL 500 MG TAB"},
                                  {"AssessNum", current}, {"Status", ""}});
        }
        // Opened after the insert, because the window reads its list on opening.
        opens(step);
    };
    kind.fill = [&] { status->MSHFlexAssess->setRow(rowOf()); };
    kind.clickSave = [&] { status->cmdOption[0]->click(); };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text == QLatin1String("Are you sure to revoke this transcription?") ? int(ui::vbYes) : 0;
    };
    // Counts the revoked lines of the whole run, so the number grows as the sweep goes on.
    kind.written = [this] { return db.count(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("Status = 'REVOKED'")); };
    // The choice counts as kept when the selected row is still the current line and still shows
    // PENDING. The test for row 1 or above matters because rowOf gives -1 for a missing line,
    // which could otherwise equal an unset row.
    kind.typingKept = [&] {
        const int row = status->MSHFlexAssess->Row();
        return row >= 1 && row == rowOf() && status->MSHFlexAssess->TextMatrix(row, 7) == QLatin1String("PENDING");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace

namespace {

// A quantity typed over a note's and left without Enter, by a click, an
// arrow key or a scroll of the grid, goes into its line as Enter takes it.
// Tab keeps the keyboard in the entry.
TEST_F(TranscriptionTest, AQuantityLeftOpenIsTakenWhateverLeavesItsCell)
{
    // The table holds one grid, the notes with a quantity of 6 in row 1. Its callback opens the
    // window, brings the entry over that cell and hands grid and entry to the step that leaves it.
    std::vector<testsupport::NumberCellCase> table;
    table.push_back({"the transcription of orders",
                     [&](const auto &step) {
                         notes([&](frmTranscription &form) {
                             fill(form, {{"2001", "PARACETAMOL 500 MG TAB", "Q4", "6", "45", "FOR FEVER", "0", "7.5"}});
                             form.mshflexEntry->setRow(1);
                             form.mshflexEntry->setCol(frmTranscription::colQuantity);
                             step(*form.mshflexEntry, *form.txtEntry);
                         });
                     },
                     1, frmTranscription::colQuantity, frmTranscription::colDescription, QStringLiteral("4"),
                     QStringLiteral("4")});
    testsupport::expectEveryWayOfLeavingTakesTheNumber(script, table);
}

} // namespace

// Another station's change to the patient's lines between her choosing a
// line and her Revoke, the list read again in between: Revoke acts on the
// line she chose, wherever it now stands, or on nothing once it is gone.
TEST_F(TranscriptionTest, RevokeActsOnHerLineThroughARereadOrOnNothing)
{
    // Takes the TransNum explicitly, because the list's order follows it and the cases depend on
    // where a line lands.
    const auto line = [this](int number, const char *code) {
        db.insert(QStringLiteral("STATION..tbNurseTranscription"),
                  QVariantMap{{"TransNum", number}, {"HospNum", kHospNum}, {"IDNum", kIdNum}, {"ItemID", code},
                              {"Description", code}, {"AssessNum", "AS4000"}, {"Status", ""}});
    };
    struct Case
    {
        const char *name;
        std::function<void()> meanwhile;
        int herRowAfter; ///< -1: nothing chosen
        QStringList told;
        QStringList revoked;
    };
    // Her line is number 20 in row 2. Adding number 5 puts a line on top and moves hers to row 3;
    // deleting 20 leaves nothing chosen, so Revoke asks nothing and writes nothing; without a
    // change it stays in row 2.
    const Case cases[] = {
        {"a line added above hers", [&] { line(5, "2003"); }, 3, {QStringLiteral("Are you sure to revoke this transcription?")},
         {QStringLiteral("2002")}},
        {"her line deleted", [&] { db.exec(QStringLiteral("DELETE FROM STATION..tbNurseTranscription WHERE TransNum = 20")); }, -1,
         {}, {}},
        {"nobody else wrote", [] {}, 2, {QStringLiteral("Are you sure to revoke this transcription?")}, {QStringLiteral("2002")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseTranscription"));
        line(10, "2001");
        line(20, "2002");
        script.clearShown();
        script.onModal(QStringLiteral("frmTranscriptionStatus"), [&](QDialog &dialog) {
            auto &status = static_cast<frmTranscriptionStatus &>(dialog);
            ASSERT_EQ(status.MSHFlexAssess->Rows(), 3);
            status.MSHFlexAssess->setRow(2);
            c.meanwhile();
            // Loads the list again in the open window, after the other station's change and before
            // her click. The choice has to follow the line itself and not the row number.
            status.Form_Load();
            EXPECT_EQ(status.MSHFlexAssess->chosenRow(), c.herRowAfter);
            // No answer is queued when no question is expected.
            if (!c.told.isEmpty())
                script.answer(ui::vbYes);
            status.cmdOption[0]->click();
        });
        frmTranscriptionStatus &status = ui::form<frmTranscriptionStatus>();
        status.IdNum = kIdNum;
        ui::showModal(status);
        ui::unload<frmTranscriptionStatus>();
        EXPECT_EQ(script.messages(), c.told);
        QStringList revoked;
        // Collects the item codes of the revoked rows, so revoking the wrong line fails the test
        // even though the count would be right.
        for (db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseTranscription"), QStringLiteral("Status = 'REVOKED'"));
             !rows.eof(); rows.moveNext())
            revoked << rows.text(QStringLiteral("ItemID"));
        EXPECT_EQ(revoked, c.revoked);
    }
}
