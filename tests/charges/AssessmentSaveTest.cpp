// Saving an assessment under one number: the checks before anything is
// written, the numbering, every line and oxygen reading written by one save,
// a save that fails midway, and the slip printed and reprinted.

#include "ChargesFixture.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmCashAssessment.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StandIn.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRequestingDoctor.h"
#include "lookups/LookupValues.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "support/FaultAfterCommit.h"
#include "support/LeaveWays.h"
#include "support/ReportFixture.h"
#include "support/OpenBox.h"
#include "support/QuantityRefusal.h"
#include "support/SaveFaults.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <functional>

namespace {

// Compared character for character with the box's text, so the unusual \n\r order and the wording
// must match what the cash form shows. The refusal cases and the full save both expect it.
const QString kCashConfirm = QStringLiteral(
    "Please verify that the item(s) entered are true and correct. Especially the Department Code and the Item Code "
    "of the Procedure/Item.\n\rDo you want to proceed in saving these charge(s)?");

// Drives the real cash and clinical windows against the test database. A test opens a form, fills
// its grid directly, queues the answers to the boxes and dialogs to come, clicks Command1[0], and
// then reads the tables, the counter and the grid. Answers must be queued before the click,
// because the modal boxes open and close inside it. A test that opens several forms calls close()
// after each one.
class AssessmentSaveTest : public ChargesTest
{
protected:
    AssessmentSaveTest()
    {
        hospitalInfo(QStringLiteral("IsShowAmount"), 1);
        // With slips off, a save in these tests is not followed by a report viewer that would need
        // its own handler. AssessmentSlipTest and the last fault sweep turn printing on for
        // themselves.
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
        // The starting point of the numbers expected below: a refused save leaves 57, and a plain
        // save takes NS57 and leaves 58.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET AssessNum = 57"));
    }

    // The department codes cover the lines built by the helpers below. The last name matters only
    // to a test that wants a particular patient name, so it is left empty by default.
    template <class Form>
    Form &open(const QString &lastName = {})
    {
        return openAssessment<Form>({"NS", "PH", "LB", "XR", "OX", "MD"}, lastName);
    }
    // Ends one case so that the next starts with a new window and an empty record of messages.
    // References obtained from open() must not be used after it.
    template <class Form>
    void close()
    {
        testsupport::unloadBetweenCases<Form>();
        // Qt destroys an object passed to deleteLater() only when its DeferredDelete event is
        // delivered, and no event loop runs between two cases of a test. The null receiver
        // delivers that event for objects of this thread in general, not for one form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Without this, script.messages() in the next case would still hold this case's boxes, and
        // the comparisons of the whole list would fail.
        script.clearShown();
    }

    // Lines as the entry steps leave them, from column 1.
    static QStringList stocked() { return {"PH", "PH-AMOX500", "AMOXICILLIN 500 MG CAPSULE", "2", "12", "24", "L01"}; }
    // One at 160 gives an amount of 160. The list stops at the amount, so fill() sets no location
    // or later field for this line.
    static QStringList service() { return {"NS", "NS-NEB", "NEBULIZATION", "1", "160", "160"}; }
    static QStringList exam() { return {"LB", "L001", "COMPLETE BLOOD COUNT", "1", "350", "350"}; }
    // The figures agree with one another: the readings 2000 and 1750 differ by 250, which is the
    // quantity, and 250 at 2.5 makes 625. The four empty texts hold the places of location, AR
    // code and the two unused columns, so that the PSI flag lands at index 10.
    static QStringList oxygen()
    {
        return {"OX", "OX-PIPE", "PIPE-IN OXYGEN PER PSI", "250", "2.5", "625", "", "", "", "", "1", "2000", "1750", "0012"};
    }
    /// The grid holding `lines`; `blankLine` adds the empty entry line. A
    /// line's texts in the order its fields once stood as columns from 1 on:
    /// department, item, description, quantity, unit price, amount,
    /// location, AR code, two unused, PSI flag, first and last reading,
    /// tank, specimen, remarks.
    static void fill(AssessmentForm &form, const QList<QStringList> &lines, bool blankLine = true)
    {
        using L = AssessmentForm::Line;
        // The position in this table is the position in a line's list. The two null entries must
        // stay, or the PSI flag, the readings and the tank after them would shift onto the wrong
        // fields.
        static const charges::ChargeField fields[] = {
            &L::department, &L::item,    &L::description, &L::quantity,    &L::unitPrice,   &L::amount,
            &L::location,   &L::arCode,  nullptr,         nullptr,         &L::psiFlag,     &L::firstReading,
            &L::lastReading, &L::tank,   &L::specimen,    &L::remarks};
        // Row 0 is the header, so three lines with the blank entry line make 5 rows, and no lines
        // with a blank one make 2, the same size the grid has after a completed save.
        form.mshflexEntry->setRows(lines.size() + 1 + (blankLine ? 1 : 0));
        for (int i = 0; i < lines.size(); ++i) {
            // A short list sets just the fields it has, and texts beyond the sixteen known
            // positions are ignored. This is what lets a case pass a line holding only a
            // department.
            for (int col = 0; col < lines[i].size() && col < int(std::size(fields)); ++col) {
                // Writing through lines() rather than typing skips the entry's own checks, which
                // is how the tests get faulty values as far as the save.
                if (fields[col])
                    form.lines().set(i + 1, fields[col], lines[i][col]);
            }
        }
    }
    // Starts below the header, so index 0 of the result is grid row 1. Code that looks up a row by
    // its index here has to add 1 back.
    static QStringList column(const ui::FlexGrid &grid, int col)
    {
        QStringList cells;
        for (int row = 1; row < grid.Rows(); ++row)
            cells << grid.TextMatrix(row, col);
        return cells;
    }
    /// The next re-validation signs the surgical ward's nurse in; `more`
    /// answers what follows.
    void saveAsNurse(AssessmentForm &form, bool cash, const QList<int> &more = {})
    {
        // The cash form asks its confirmation before the sign-in and the clinical form does not,
        // so a Yes queued for a clinical save would be left over for some later box.
        if (cash)
            script.answer(ui::vbYes);
        validateAs(QStringLiteral("10457"));
        for (int button : more)
            script.answer(button);
        form.Command1[0]->click();
    }
    // Counts charge rows and oxygen readings together, so a save of three lines with one reading
    // counts as 4. Rows the tests insert under another patient's number are left out, which lets
    // them occupy a reference number without disturbing the count.
    int written()
    {
        return db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("IDNum = ?"), {kPatient})
               + db.count(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("IDNum = ?"), {kPatient});
    }
    // A missing row gives an invalid QVariant, whose text is empty just like that of a NULL
    // column. Tests that compare the text therefore treat both as a counter holding nothing.
    QVariant counter(const QString &column = QStringLiteral("AssessNum"),
                     const QString &table = QStringLiteral("STATION..tbNurseChargeSlip"))
    {
        const db::Recordset rows = db.rows(table);
        return rows.eof() ? QVariant() : rows.field(column);
    }
    // DISTINCT folds the lines of one save into one entry, so a list of exactly one number shows
    // that the lines share it.
    QStringList numbers()
    {
        QStringList found;
        const db::Recordset rows = db.connection().query(
            QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbCashAssessment WHERE IDNum = ? ORDER BY RefNum"),
            {kPatient});
        for (int row = 0; row < rows.recordCount(); ++row)
            found << rows.value(row, 0).toString();
        return found;
    }
};

// The cases follow the save's path: blank lines, missing quantity, incomplete rows, the cash
// confirmation, the pharmacy rule and finally the sign-in. After each refusal the tables, the
// counter and the grid must be as they were before the click.
TEST_F(AssessmentSaveTest, TheChecksRefuseInOrderAndWriteNothing)
{
    // The case mixing pharmacy with laboratory lines needs this setting to be refused. It stays on
    // for the other cases too.
    setting(QStringLiteral("SeparatePHAssessment"), 1);
    const QString blankData = QStringLiteral("Can't save a blank data. Please enter charges first.");
    struct Case
    {
        const char *name;
        bool cash;
        QList<QStringList> lines;
        bool blankLine;
        // -1 is no button here: it marks a sign-in abandoned, and the loop below turns it into
        // validateAs with an empty user.
        QList<int> answers; // the buttons of the questions on the way
        QStringList messages;
    };
    // A line with a description but an empty quantity. It stands second, after a complete line, so
    // the check has to look beyond the first row.
    QStringList described = service();
    described[3].clear();
    // Price and amount are both 0 here while the quantity and the description are present, so the
    // line is incomplete by its price alone. As the second line of its case it is the row 2 named
    // in the message.
    QStringList zeroPriced = exam();
    zeroPriced[4] = QStringLiteral("0");
    zeroPriced[5] = QStringLiteral("0");
    // No lines plus the blank entry line gives a grid of one empty line. Two lines with a
    // department only, and no blank line, get the other message instead. In the last case the
    // first abandoned sign-in is answered Yes, which brings the sign-in back. It is abandoned
    // again and answered No, so the same question is expected twice.
    const QList<Case> cases{
        {"cash: one line and no description", true, {}, true, {ui::vbOK},
         {"Can't save a blank charge. Please enter a charge first."}},
        {"clinical: one line and no description", false, {}, true, {ui::vbOK},
         {"Can't save a blank charge. Please enter charges."}},
        {"a described line without quantity", true, {service(), described}, true, {ui::vbOK},
         {"Please enter quantity to request for NEBULIZATION."}},
        {"lines without any description", false, {{"NS"}, {"LB"}}, false, {ui::vbOK}, {blankData}},
        {"a cash line priced 0 among complete ones", true, {service(), zeroPriced}, true, {ui::vbOK},
         {"Please complete or delete row(s) 2."}},
        {"the cash confirmation answered No", true, {service()}, true, {ui::vbNo}, {kCashConfirm}},
        {"pharmacy mixed with other departments", false, {stocked(), exam()}, true, {ui::vbOK},
         {"Please don't mix Pharmacy items with other revenues."}},
        {"cash: the validation abandoned, then No", true, {service()}, true, {ui::vbYes, -1, ui::vbNo},
         {kCashConfirm, "Selected charge(s) will not be saved. \r\nAre you sure you want to save these Charge(s)?"}},
        {"clinical: the validation abandoned twice", false, {exam()}, true, {-1, ui::vbYes, -1, ui::vbNo},
         {"You have entered invalid user informtion. Entered charges were not saved. \r\n"
          "Are you sure you want to save these charges?",
          "You have entered invalid user informtion. Entered charges were not saved. \r\n"
          "Are you sure you want to save these charges?"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssessmentForm &form = c.cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                      : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
        fill(form, c.lines, c.blankLine);
        // Taken before the click so that the grid can be compared afterwards, since a refusal must
        // leave the entered lines for the nurse to correct.
        const QStringList items = column(*form.mshflexEntry, 2);
        // Questions and sign-ins are queued in the order in which they come up during the click.
        for (int answer : c.answers) {
            if (answer == -1)
                validateAs({});
            else
                script.answer(answer);
        }
        form.Command1[0]->click();
        // Comparing the whole list also shows that no further question was asked after the
        // refusal.
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(written(), 0);
        // A refused save must not use up a number, or the series would have gaps.
        EXPECT_EQ(counter(), QVariant(57));
        EXPECT_EQ(column(*form.mshflexEntry, 2), items);
        if (c.cash)
            close<frmCashAssessment>();
        else
            close<frmAssessmentClinical>();
    }
}

// A number that reached its cell without the entry's checks is refused at
// the save with the entry's own message, before anything is written.
TEST_F(AssessmentSaveTest, EveryNumberIsCheckedAgainBeforeTheFirstWrite)
{
    // Twenty nines exceed the largest unsigned 64-bit integer, so a conversion to an integer would
    // overflow. The value must still be refused as too large and not as something that is no
    // number.
    const QString twenty = QStringLiteral("99999999999999999999");
    const QStringList bad{QStringLiteral("abc"), QStringLiteral("1e12"), twenty, QStringLiteral("-3")};
    // Gives the message for a value in a column. For the quantity, "1e12" is told as not whole,
    // while "abc" and "-3" are told as not greater than zero. For price and amount those three
    // share one message: "-3" in column 5 gives "Please enter a valid unit price."
    const auto expected = [&](int col, const QString &value) -> QString {
        if (col == 4) {
            if (value == twenty)
                return QStringLiteral("Quantity should not be more than 9,999.");
            return value == QLatin1String("1e12") ? QStringLiteral("You are only allowed to enter whole number for quantity.")
                                                  : QStringLiteral("Quantity should be greater than zero(0).");
        }
        // A price or amount that is no number is named by its box, never
        // taken for a blank one.
        const QString what = col == 5 ? QStringLiteral("unit price") : QStringLiteral("amount");
        return value == twenty ? QStringLiteral("The ") + what + QStringLiteral(" should not be more than 99,999,999.99.")
                               : QStringLiteral("Please enter a valid ") + what + u'.';
    };
    for (const bool cash : {true, false}) {
        for (const int col : {4, 5, 6}) {
            for (const QString &value : bad) {
                SCOPED_TRACE(testing::Message() << (cash ? "cash" : "clinical") << " col " << col << " " << value.toStdString());
                AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                            : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
                QStringList line = service();
                // The columns count from 1 and the list from 0, so column 4, the quantity, is
                // index 3. The rest of the line is valid, which leaves one thing to refuse.
                line[col - 1] = value;
                fill(form, {line});
                // One answer is enough even on the cash form, because the number is refused before
                // the confirmation is asked. The list of messages below would otherwise hold two.
                script.answer(ui::vbOK);
                form.Command1[0]->click();
                EXPECT_EQ(script.messages(), QStringList{expected(col, value)});
                EXPECT_EQ(written(), 0);
                EXPECT_EQ(counter(), QVariant(57));
                if (cash)
                    close<frmCashAssessment>();
                else
                    close<frmAssessmentClinical>();
            }
        }
    }
}

// A quantity left open in its box at Save is the charge the nurse sees, on
// the cash and the clinical form alike: the line takes it as Enter would, or
// the save stops on the box and writes nothing.
TEST_F(AssessmentSaveTest, AQuantityLeftOpenAtSaveIsAssessedAsShownOrStopsTheSave)
{
    for (const bool cash : {true, false}) {
        for (const testsupport::OpenBox &c : testsupport::openBoxCases()) {
            SCOPED_TRACE(testing::Message() << (cash ? "cash " : "clinical ") << c.what);
            // The accepted cases write a charge that stays in the table. Clearing the patient's
            // charges first keeps the counts of one line and of none below valid for each case.
            db.exec(QStringLiteral("DELETE FROM BILLING..tbCashAssessment WHERE IDNum = ?"), {kPatient});
            AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                        : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
            fill(form, {service()});
            form.mshflexEntry->setRow(1);
            // Moving the current cell to the quantity opens the entry box over it, and the
            // assertion on txtEntry checks that this happened before anything is left in the box.
            form.mshflexEntry->setCol(AssessmentForm::colQuantity);
            ASSERT_TRUE(form.txtEntry->isVisible());
            testsupport::leaveOpen(form.txtEntry, c);
            // Read after the text is put in, so that a refused save can be shown to leave the
            // nurse's text in the box as it stood.
            const QString shown = form.txtEntry->text();
            if (c.refused) {
                script.answer(ui::vbOK);
                form.Command1[0]->click();
                // An assertion rather than an expectation, since front() on an empty list would be
                // undefined behaviour.
                ASSERT_EQ(script.messages().size(), 1);
                EXPECT_TRUE(testsupport::namesNumberCell(script.messages().front(), QStringLiteral("quantity"), 1))
                    << script.messages().front().toStdString();
                EXPECT_EQ(form.txtEntry->text(), shown);
                EXPECT_EQ(written(), 0);
            } else {
                saveAsNurse(form, cash);
                const db::Recordset lines = db.rows(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("IDNum = ?"), {kPatient});
                ASSERT_EQ(lines.recordCount(), 1);
                // The line was filled with quantity 1 and amount 160. Quantity 3 with amount 480,
                // which is 3 at 160, shows that the box's text reached the line and that the
                // amount was worked out again before the write.
                EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("Quantity")).toDouble(), 3);
                EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("Amount")).toDouble(), 480);
            }
            if (cash)
                close<frmCashAssessment>();
            else
                close<frmAssessmentClinical>();
        }
    }
}

TEST_F(AssessmentSaveTest, ARefusedQuantityStopsEitherSaveAndWritesNothing)
{
    // The quantity put in the second line past its typing, the nurse
    // elsewhere: the save is the last to read it.
    for (const bool cash : {true, false}) {
        // A fraction, an exponent, digits followed by letters, and zero. A conversion that stopped
        // at the first unreadable character would take 1, 1, 12 and 0 from them.
        for (const char *quantity : {"1/2", "1e2", "12abc", "0"}) {
            SCOPED_TRACE(testing::Message() << (cash ? "cash " : "clinical ") << quantity);
            AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                        : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
            QStringList bad = exam();
            bad[3] = QLatin1String(quantity);
            fill(form, {service(), bad});
            // The current cell is put on the good first line, so the entry box does not sit on the
            // bad quantity. It also makes the check of Row() below meaningful, as the save itself
            // has to move to row 2.
            form.mshflexEntry->setRow(1);
            form.mshflexEntry->setCol(1);
            script.answer(ui::vbOK);
            form.Command1[0]->click();
            ASSERT_EQ(script.messages().size(), 1);
            const QString said = script.messages().front();
            EXPECT_TRUE(testsupport::refusesQuantityOfRow(said, 2)
                        // The clinical form's own bound of an exam's quantity.
                        || said.startsWith(QLatin1String("Quantity should be > 0 and <= ")))
                << said.toStdString();
            // The nurse is put on the line refused.
            EXPECT_EQ(form.mshflexEntry->Row(), 2);
            EXPECT_EQ(written(), 0);
            EXPECT_EQ(counter(), QVariant(57));
            if (cash)
                close<frmCashAssessment>();
            else
                close<frmAssessmentClinical>();
        }
    }
}

// Each case arranges counters and settings, saves once, and checks the number given and what both
// counters hold afterwards. The second counter shows that a save advances the series it took its
// number from and leaves the other alone.
TEST_F(AssessmentSaveTest, TheNumberFollowsTheSettingsAndSkipsUsedOnes)
{
    const QString noCounter = QStringLiteral("No chargeslip sequence number set for Station 4SW.");
    struct Case
    {
        const char *name;
        bool cash;
        // May be empty when the starting state will do. The loop tests it first, because calling
        // an empty std::function throws.
        std::function<void()> arrange;
        QList<QStringList> lines;
        QString number;   // empty: refused
        QVariant assessNum;
        QVariant other;   // IChargeSlip, or tbAssessmentNum for "PH"
    };
    // An empty QVariant is bound as NULL, so assessNum({}) leaves the row in place with no number
    // in it, unlike the case that deletes the row.
    const auto assessNum = [this](const QVariant &value) {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET AssessNum = ?"), {value});
    };
    const auto picture = [this](const QString &format) { setting(QStringLiteral("CSlipFormat"), format); };
    // The six-zero picture is set as well, to show that it does not apply here. The number comes
    // from the prefix X and IChargeSlip 12 in the picture 0000, giving X0012. IChargeSlip then
    // goes to 13 while AssessNum stays at 57.
    const auto fifteen = [this, picture] {
        picture(QStringLiteral("000000"));
        setting(QStringLiteral("FifteenCSlipFormat"), 1);
        setting(QStringLiteral("NurseCSPrefix"), QStringLiteral("X"));
        setting(QStringLiteral("BirCSlipFormat"), QStringLiteral("0000"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET IChargeSlip = 12"));
    };
    // Where NS57 is already used, the save takes NS58 and leaves the counter at 59, past both.
    // Pharmacy alone takes PH5001 and moves that series to 5002 without touching AssessNum. The
    // forms differ on a NULL AssessNum: cash starts at NS1 and leaves 2, while clinical refuses
    // and leaves it NULL.
    const QList<Case> cases{
        {"cash: the plain serial", true, {}, {service()}, "NS57", 58, 1},
        {"cash: a counter holding nothing starts at 1", true, [&] { assessNum({}); }, {service()}, "NS1", 2, 1},
        {"cash: the six-zero picture", true, [&] { picture(QStringLiteral("000000")); }, {service()}, "NS000057", 58, 1},
        {"clinical: the six-zero picture", false, [&] { picture(QStringLiteral("000000")); }, {exam()}, "NS000057", 58, 1},
        {"cash: the fifteen-character numbering", true, fifteen, {service()}, "X0012", 57, 13},
        {"cash: a number on a posted charge is passed over", true,
         [this] { db.exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum) VALUES ('NS57', '1')")); },
         {service()}, "NS58", 59, 1},
        {"clinical: a number on another assessment is passed over", false,
         [this] { db.exec(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (RefNum, IDNum) VALUES ('NS57', '1')")); },
         {exam()}, "NS58", 59, 1},
        {"clinical: pharmacy alone under its own series", false,
         [this] { setting(QStringLiteral("SeparatePHAssessment"), 1); }, {stocked()}, "PH5001", 57, 5002},
        {"clinical: no pharmacy line takes an NS number", false,
         [this] { setting(QStringLiteral("SeparatePHAssessment"), 1); }, {exam()}, "NS57", 58, 5001},
        {"clinical: a counter holding nothing", false, [&] { assessNum({}); }, {exam()}, {}, {}, 1},
        {"cash: the fifteen-character counter holding nothing", true,
         [&] { fifteen(); db.exec(QStringLiteral("UPDATE STATION..tbNurseChargeSlip SET IChargeSlip = NULL")); },
         {service()}, {}, 57, {}},
        {"cash: no counter row", true, [this] { db.exec(QStringLiteral("DELETE FROM STATION..tbNurseChargeSlip")); },
         {service()}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Takes back what the case arranged and saved, so the next one finds the starting counters
        // again. It is declared before the form is opened and so outlives close() at the end of
        // the loop body.
        testsupport::UndoTransaction undo(db.connection());
        if (c.arrange)
            c.arrange();
        AssessmentForm &form = c.cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                      : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
        fill(form, c.lines);
        const QStringList items = column(*form.mshflexEntry, 2);
        // The missing counter is told after the sign-in, so its OK is queued behind the sign-in
        // and not before it.
        saveAsNurse(form, c.cash, c.number.isEmpty() ? QList<int>{ui::vbOK} : QList<int>{});
        if (c.number.isEmpty()) {
            // The last message is taken because a cash save shows its confirmation first.
            EXPECT_EQ(script.messages().last(), noCounter);
            EXPECT_EQ(written(), 0);
            EXPECT_EQ(column(*form.mshflexEntry, 2), items) << "the grid is kept";
        } else {
            EXPECT_EQ(numbers(), QStringList{c.number});
            // Column 6 of the list holds the assessment number. The newest assessment is expected
            // in the last row.
            EXPECT_EQ(column(*form.mshflexList, 6).last(), c.number);
        }
        // Compared as text, because the expected values are integers or empty and the column may
        // come back as another type or as NULL.
        EXPECT_EQ(counter().toString(), c.assessNum.toString());
        // The case's name helps choose which counter is read, so renaming a case can change what
        // it checks. The case without a pharmacy line has to say "pharmacy" to have its 5001
        // compared with tbAssessmentNum, as its number begins with NS.
        const bool ph = c.number.startsWith(QStringLiteral("PH")) || QString::fromLatin1(c.name).contains(QStringLiteral("pharmacy"));
        const QVariant other = ph ? counter(QStringLiteral("AssessmentNum"), QStringLiteral("BILLING..tbAssessmentNum"))
                                  : counter(QStringLiteral("IChargeSlip"));
        EXPECT_EQ(other.toString(), c.other.toString());
        if (c.cash)
            close<frmCashAssessment>();
        else
            close<frmAssessmentClinical>();
    }
}

// Follows one save into all the places it writes: the charge lines, the oxygen reading, the
// counter, and then the form's own grid and list.
TEST_F(AssessmentSaveTest, OneSaveWritesEveryLineAndItsOxygenReadingUnderOneNumber)
{
    // A fixed time lets the stored TransDate be compared to the second.
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
    // This answer is what the save stores as StatHoliday on the three lines checked below.
    modStart::ConfirmAnswer = QStringLiteral("Y");
    // Another station's slip waits in the staging for its printer.
    db.insert(QStringLiteral("STATION..tbNurseAssessPrint"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("NS40")}, {QStringLiteral("ItemID"), QStringLiteral("X")}});
    // An apostrophe ends an SQL string literal early when a name is pasted into a statement, so
    // this patient's name shows whether opening and saving cope with one.
    frmCashAssessment &form = open<frmCashAssessment>(QStringLiteral("O'NEIL"));
    fill(form, {stocked(), exam(), oxygen()});
    saveAsNurse(form, true);
    EXPECT_EQ(script.messages(), QStringList{kCashConfirm});

    // Sorted by department, the rows come back as LB, OX, PH and not in the grid's order of PH,
    // LB, OX. The expected rows below are listed to match.
    const db::Recordset lines = db.connection().query(
        QStringLiteral("SELECT RefNum, HospNum, RevenueID, ItemID, Quantity, Amount, TransDate, UserID, PreparedBy, "
                       "StatHoliday, Remarks, Description FROM BILLING..tbCashAssessment WHERE IDNum = ? ORDER BY RevenueID"),
        {kPatient});
    ASSERT_EQ(lines.recordCount(), 3);
    // Entries 0 to 3 line up with the query's first four columns, while quantity, amount and
    // description are read by name. The oxygen line is stored as "PIPE-IN OXYGEN" although its
    // grid text reads "PIPE-IN OXYGEN PER PSI".
    const QStringList expected[] = {
        {"NS57", kHospNum, "LB", "L001", "1", "350", "COMPLETE BLOOD COUNT"},
        {"NS57", kHospNum, "OX", "OX-PIPE", "250", "625", "PIPE-IN OXYGEN"},
        {"NS57", kHospNum, "PH", "PH-AMOX500", "2", "24", "AMOXICILLIN 500 MG CAPSULE"},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        for (int field : {0, 1, 2, 3})
            EXPECT_EQ(lines.value(row, field).toString(), expected[row][field]);
        // Quantities and amounts are compared as numbers, since the same value may come back as
        // 350 or 350.00.
        EXPECT_DOUBLE_EQ(lines.value(row, QStringLiteral("Quantity")).toDouble(), expected[row][4].toDouble());
        EXPECT_DOUBLE_EQ(lines.value(row, QStringLiteral("Amount")).toDouble(), expected[row][5].toDouble());
        EXPECT_EQ(lines.value(row, QStringLiteral("Description")).toString(), expected[row][6]);
        EXPECT_EQ(lookups::toDateTime(lines.value(row, QStringLiteral("TransDate"))),
                  QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
        EXPECT_EQ(lines.value(row, QStringLiteral("UserID")).toString(), QStringLiteral("10457"));
        EXPECT_EQ(lines.value(row, QStringLiteral("PreparedBy")).toString(), QStringLiteral("MORGAN, DAVID LEE"));
        EXPECT_EQ(lines.value(row, QStringLiteral("StatHoliday")).toString(), QStringLiteral("Y"));
    }
    const db::Recordset reading = db.rows(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("IDNum = ?"), {kPatient});
    ASSERT_EQ(reading.recordCount(), 1);
    EXPECT_EQ(reading.text(QStringLiteral("RefNum")), QStringLiteral("NS57"));
    EXPECT_EQ(reading.text(QStringLiteral("ItemID")), QStringLiteral("OX-PIPE"));
    // The tank number as painted on the tank, its zeros kept.
    EXPECT_EQ(reading.text(QStringLiteral("TankNo")), QStringLiteral("0012"));
    EXPECT_DOUBLE_EQ(reading.field(QStringLiteral("InitialReading")).toDouble(), 2000);
    EXPECT_DOUBLE_EQ(reading.field(QStringLiteral("LastReading")).toDouble(), 1750);
    EXPECT_EQ(reading.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(reading.text(QStringLiteral("StationID")), QStringLiteral("4SW"));
    EXPECT_EQ(counter(), QVariant(58));
    // The save stages its own slip in this shared table, so it must not clear the rows of other
    // numbers on the way.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseAssessPrint"), QStringLiteral("RefNum = 'NS40'")), 1);

    // The form is back to one blank line, and the list shows the assessment.
    EXPECT_EQ(form.mshflexEntry->Rows(), 2);
    EXPECT_EQ(form.mshflexEntry->TextMatrix(1, 1), QString());
    // The list has one row for each line of the assessment, hence the same number three times.
    EXPECT_EQ(column(*form.mshflexList, 6), (QStringList{"NS57", "NS57", "NS57"}));
    EXPECT_EQ(form.txtPatient->text().left(6), QStringLiteral("O'NEIL"));
}

// Either form's save takes the same round trips to the server for five
// lines, one of them with its oxygen reading and two laboratory exams, as for
// two: the lines go as one batch, and the clinical check reads the exams'
// most once for all.
TEST_F(AssessmentSaveTest, ASaveTakesTheSameTripsForMoreLines)
{
    for (const bool cash : {true, false}) {
        SCOPED_TRACE(cash ? "cash" : "clinical");
        QList<quint64> trips;
        // The first save has two lines and the second five, with an exam and a reading added, so a
        // statement sent per line, per exam or per reading would show as extra trips in the
        // second.
        for (const QList<QStringList> &lines :
             {QList<QStringList>{stocked(), exam()},
              QList<QStringList>{stocked(), exam(), oxygen(), service(),
                                 QStringList{"LB", "L002", "BLOOD TYPING WITH RH", "1", "280", "280"}}}) {
            AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                        : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
            fill(form, lines);
            // Earlier saves of this test stay in the tables, so the rows are counted as a
            // difference.
            const int before = written();
            // Read after the form is open, the grid filled and written() called, so that their own
            // trips are not counted. The end is likewise read before written() runs again.
            const quint64 start = db.connection().roundTrips();
            saveAsNurse(form, cash);
            trips << db.connection().roundTrips() - start;
            // The two-line save must add 2 rows. The five-line save must add 6, the sixth being
            // the oxygen reading.
            EXPECT_EQ(written() - before, lines.size() + (lines.size() > 2 ? 1 : 0));
            EXPECT_EQ(form.mshflexEntry->Rows(), 2);
            if (cash)
                close<frmCashAssessment>();
            else
                close<frmAssessmentClinical>();
        }
        EXPECT_EQ(trips[0], trips[1]);
    }
}

TEST_F(AssessmentSaveTest, TheEntryCallsTailFollowsTheProcedureAndTheForm)
{
    // The procedure records what it was given; the hospital's may take 11,
    // 12 or 13 values.
    const auto restore = qScopeGuard(
        [] { db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_AssessmentEntry")); });
    db.connection().runNative(QStringLiteral("CREATE TABLE \"STATION.EntryCalls\" (Args INTEGER, Eleventh TEXT, "
                                             "Twelfth TEXT, Thirteenth TEXT, Fourteenth TEXT)"));
    // Registers a procedure that uses the given number of parameters and records the tail of its
    // values. With 12 it inserts (12, ?11, coalesce(?12, 'NULL'), '-', '-'), so the word NULL
    // means a value was passed empty and a dash means the procedure has no such parameter.
    const auto procedure = [](int parameters) {
        QStringList values{QString::number(parameters), QStringLiteral("?11")};
        for (int n = 12; n <= 14; ++n)
            values << (n <= parameters ? QStringLiteral("coalesce(?%1, 'NULL')").arg(n) : QStringLiteral("'-'"));
        db::registerStandInProcedureSql(QStringLiteral("STATION..sp_Nurse_AssessmentEntry"),
                                        QStringLiteral("INSERT INTO \"STATION.EntryCalls\" VALUES (%1)").arg(values.join(u',')));
    };
    struct Case
    {
        const char *name;
        bool cash;
        int parameters;
        bool doctor;
        QStringList recorded; // values 11 to 14
    };
    // On the cash form the eleventh value is the confirm answer and the thirteenth the doctor's
    // code, which is dropped when the procedure has fewer parameters. On the clinical form the
    // four are remarks, specimen, doctor's code and doctor's name.
    const QList<Case> cases{
        {"cash, 11 parameters", true, 11, true, {"Y", "-", "-", "-"}},
        {"cash, 12 parameters", true, 12, true, {"Y", "NULL", "-", "-"}},
        {"cash, 13 parameters, no doctor asked", true, 13, false, {"Y", "NULL", "NULL", "-"}},
        {"cash, 13 parameters and the doctor", true, 13, true, {"Y", "NULL", "D0110", "-"}},
        {"clinical, remarks and specimen", false, 14, false, {"FASTING", "S01", "NULL", "NULL"}},
        {"clinical and the doctor", false, 14, true, {"FASTING", "S01", "D0110", "JESSOP, ROBERT"}},
    };
    modStart::ConfirmAnswer = QStringLiteral("Y");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        procedure(c.parameters);
        // Leaves one recorded call per case, which the count of 1 below depends on.
        db.exec(QStringLiteral("DELETE FROM STATION..EntryCalls"));
        // The two forms ask for the doctor under different settings. Both are written for each
        // case, so that one left on by an earlier case cannot open the dialog unexpectedly.
        setting(QStringLiteral("ReqDoctorAssessment"), c.cash && c.doctor ? 1 : 0);
        setting(QStringLiteral("ClinAssessRequireDx"), !c.cash && c.doctor ? 1 : 0);
        AssessmentForm &form = c.cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                      : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
        QStringList line = exam();
        if (!c.cash) {
            // Padded to sixteen texts so that index 14, the specimen, and index 15, the remarks,
            // exist before they are assigned.
            while (line.size() < 16)
                line << QString();
            line[14] = QStringLiteral("S01");
            line[15] = QStringLiteral("FASTING");
        }
        fill(form, {line});
        if (c.cash)
            script.answer(ui::vbYes);
        if (c.doctor) {
            // Box 1 takes the code and box 0 the name. They come back as the thirteenth and
            // fourteenth values, so swapping them would show in the record.
            script.onModal(QStringLiteral("frmRequestingDoctor"), [](QDialog &dialog) {
                auto &doctor = static_cast<frmRequestingDoctor &>(dialog);
                doctor.txtRequestingDoctor[1]->setText(QStringLiteral("D0110"));
                doctor.txtRequestingDoctor[0]->setText(QStringLiteral("JESSOP, ROBERT"));
                doctor.cmdOK->click();
            });
        }
        validateAs(QStringLiteral("10457"));
        form.Command1[0]->click();
        const db::Recordset calls = db.rows(QStringLiteral("STATION..EntryCalls"));
        ASSERT_EQ(calls.recordCount(), 1);
        QStringList recorded;
        for (const char *field : {"Eleventh", "Twelfth", "Thirteenth", "Fourteenth"})
            recorded << calls.text(QLatin1String(field));
        EXPECT_EQ(recorded, c.recorded);
        if (c.cash)
            close<frmCashAssessment>();
        else
            close<frmAssessmentClinical>();
    }
}

// Another computer moves the patient to another room while her lines,
// priced at his room, wait for Save: played on the database as she signs.
// Either assessment's save finds the room on file changed under its lock,
// writes nothing, takes no number, and keeps her lines.
TEST_F(AssessmentSaveTest, APatientMovedOrHisFinalOrderSentBeforeHerSaveRefusesTheLines)
{
    // Trimmed because a fixed-width column can return the room padded with blanks, and the refusal
    // quotes it without them.
    const QString room = db.rows(QStringLiteral("PATIENT_DATA..tbPatient"), QStringLiteral("IDNum = ?"), {kPatient})
                             .text(QStringLiteral("RoomID"))
                             .trimmed();
    struct Case
    {
        const char *name;
        // Takes one placeholder, to which the handler below binds the patient.
        const char *otherComputer;
        QString refusal;
    };
    // Another computer moves the patient, or sends his final discharge
    // order, while she signs.
    const QList<Case> cases{
        {"moved", "UPDATE PATIENT_DATA..tbPatient SET RoomID = '412' WHERE IDNum = ?",
         QStringLiteral("The patient was transferred to another room while these charges were entered for room %1. "
                        "Nothing was saved. Please close this window and open it again to charge at the room on file.")
             .arg(room)},
        {"final order sent", "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus) VALUES (?, 'F')",
         QStringLiteral("Sorry, discharge order was already sent for this patient. Nothing was saved; your entries "
                        "are still on the screen.")},
    };
    // Needed for the discharge order to stop a save. It is on for the moved case as well, where no
    // order exists.
    setting(QStringLiteral("NoChargesAfterDOrder"), 1);
    for (const Case &c : cases) {
        for (const bool cash : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (cash ? ", cash" : ", clinical"));
            // The kit tells a condition's refusal once the save is over: the
            // final order's case runs outside the test's own transaction and
            // takes its row back itself.
            const bool relied = c.refusal.startsWith(QLatin1String("Sorry, discharge order"));
            std::optional<testsupport::UndoTransaction> undo;
            if (!relied)
                undo.emplace(db.connection());
            AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                        : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
            fill(form, {service()});
            if (cash)
                script.answer(ui::vbYes);
            // The other computer's change runs before the OK is clicked. It thus falls after the
            // lines were entered and before the save reads the patient under its lock, the gap
            // this test is about.
            script.onModal(QStringLiteral("frmTransaction_UserValidation"), [this, &c](QDialog &dialog) {
                db.exec(QLatin1String(c.otherComputer), {kPatient});
                auto &validation = static_cast<frmTransaction_UserValidation &>(dialog);
                validation.txtUserID->setText(QStringLiteral("10457"));
                validation.txtAccessCode->setText(QStringLiteral("735140"));
                validation.cmdOK->click();
            });
            script.answer(ui::vbOK);
            form.Command1[0]->click();
            // On the cash form the confirmation comes first, so the refusal is the last message
            // and not the sole one.
            EXPECT_EQ(script.messages().last(), c.refusal);
            EXPECT_EQ(written(), 0);
            EXPECT_EQ(counter(), QVariant(57));
            EXPECT_EQ(column(*form.mshflexEntry, 2).first(), QStringLiteral("NS-NEB"));
            if (cash)
                close<frmCashAssessment>();
            else
                close<frmAssessmentClinical>();
            // This case has no undo transaction, so the notice has to be deleted by hand. Left in
            // place, it would be there before the next form is opened.
            if (relied)
                db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kPatient});
        }
    }
}

TEST_F(AssessmentSaveTest, ASaveFailingMidwayWritesNothingAndKeepsTheGrid)
{
    struct Case
    {
        const char *name;
        QString table, when;
    };
    // The save's statements in order: the counter and the staging, the three
    // lines, the oxygen reading of the last.
    const QList<Case> cases{
        {"at the first line", QStringLiteral("BILLING..tbCashAssessment"), {}},
        {"at the second line", QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("NEW.ItemID = 'L001'")},
        {"at the oxygen reading", QStringLiteral("STATION..tbOxygenMonitoring"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UndoTransaction undo(db.connection());
        failInsertsInto(c.table, c.when);
        frmCashAssessment &form = open<frmCashAssessment>();
        fill(form, {stocked(), exam(), oxygen()});
        // The extra OK answers the box that reports the failure, which makes two messages together
        // with the confirmation.
        saveAsNurse(form, true, {ui::vbOK});
        ASSERT_EQ(script.messages().size(), 2);
        EXPECT_TRUE(script.messages()[1].contains(QStringLiteral("the disk is full"))) << script.messages()[1].toStdString();
        EXPECT_EQ(written(), 0);
        // The counter was advanced earlier in the same save, so finding 57 here shows that the
        // number was rolled back along with the lines.
        EXPECT_EQ(counter(), QVariant(57));
        EXPECT_EQ(column(*form.mshflexEntry, 2), (QStringList{"PH-AMOX500", "L001", "OX-PIPE", ""}));
        // Removes the trigger set up by failInsertsInto, so that the second attempt meets no
        // fault.
        db.connection().runNative(QStringLiteral("DROP TRIGGER fail_insert"));
        // Saved again once the fault is gone, every line is written once.
        script.clearShown();
        // Same window, with nothing entered again: the kept grid is saved as it stands and gets
        // NS57, the number the failed attempt gave back.
        saveAsNurse(form, true);
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("RefNum = 'NS57'")), 3);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbOxygenMonitoring"), QStringLiteral("RefNum = 'NS57'")), 1);
        close<frmCashAssessment>();
    }
}

/// Printing to PDF: the slips are read back as a reader would.
class AssessmentSlipTest : public AssessmentSaveTest
{
protected:
    // The base constructor runs first and turns slips off, so printing has to be set up here,
    // after it.
    AssessmentSlipTest() { printSlips(); }
    // Queues the handling of the viewer that the next save or reprint opens. The two strings are
    // filled during that click, so they must outlive it and are not to be read before it.
    void viewer(QString *text, QString *caption) { viewSlip(dir, text, caption); }
    // Prints the whole slip along with the missing part, since the part alone would not tell what
    // the slip showed instead.
    static void expectIn(const QString &text, const QStringList &expected)
    {
        for (const QString &part : expected)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
    /// Chooses the list's first row of the assessment and reprints it.
    void reprint(AssessmentForm &form, const QString &number)
    {
        // A number that is not listed gives -1 + 1 = 0, the header row, and the assertion catches
        // it. That assertion leaves this helper and not the calling test.
        const int row = column(*form.mshflexList, 6).indexOf(number) + 1;
        ASSERT_GT(row, 0);
        form.mshflexList->setRow(row);
        // Setting the row from code does not count as a click. The signal is sent by hand so that
        // the form reacts to the choice, and the reprint button is then checked to be enabled.
        emit form.mshflexList->Click();
        ASSERT_TRUE(form.cmdOption[0]->isEnabled());
        form.cmdOption[0]->click();
    }
    QTemporaryDir dir;
};

// Covers a first print and a reprint on both forms, all in one test so that the second save's
// number, NS58, follows from the first.
TEST_F(AssessmentSlipTest, TheSlipPrintsAfterTheSaveAndIsReprintedWithTheRemarksOfItsLines)
{
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9)));
    frmCashAssessment &cash = open<frmCashAssessment>();
    fill(cash, {stocked(), service()});
    QString text, caption;
    script.answer(ui::vbYes);
    validateAs(QStringLiteral("10457"));
    viewer(&text, &caption);
    cash.Command1[0]->click();
    EXPECT_EQ(caption, QStringLiteral("Print Assessment Slip"));
    // The total 184.00 is 24 for the two capsules plus 160 for the nebulization.
    expectIn(text, {"ASSESSMENT SLIP", "ORIGINAL COPY", "NS57", "NEBULIZATION", "AMOXICILLIN 500 MG CAPSULE", "184.00",
                    "CITY TRANSIT AUTHORITY", "MEMBER", "REGULAR", "(10457) MORGAN, DAVID LEE", "12/12/2026 02:05:09 PM",
                    "St. Catherine Demo Hospital"});

    // Reprinted later by another nurse: the assessment's own time and preparer.
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(18, 0)));
    script.clearShown();
    // A different nurse signs for the reprint at 18:00, yet the slip must still carry 02:05:09 PM
    // and the name of the one who saved it.
    validateAs(QStringLiteral("10678"));
    viewer(&text, &caption);
    reprint(cash, QStringLiteral("NS57"));
    EXPECT_EQ(caption, QStringLiteral("Reprint Assessment Slip"));
    expectIn(text, {"REPRINTED COPY", "NS57", "NEBULIZATION", "184.00", "12/12/2026 02:05:09 PM", "MORGAN, DAVID LEE"});
    EXPECT_FALSE(text.contains(QStringLiteral("ORIGINAL COPY")));
    close<frmCashAssessment>();

    // The clinical slip names each line's remarks, after the save and on a
    // reprint, unless the hospital keeps remarks per column.
    frmAssessmentClinical &clinical = open<frmAssessmentClinical>();
    QStringList xray{"XR", "X001", "CHEST PA", "1", "500", "500"};
    QStringList lab = exam();
    // Both lines need sixteen texts for the remarks at index 15 to exist. Only the laboratory line
    // is given some, so the slip is expected to read "FOR LB: FASTING, FOR XR:" with nothing after
    // the second.
    for (QStringList *line : {&xray, &lab}) {
        while (line->size() < 16)
            *line << QString();
    }
    lab[15] = QStringLiteral("FASTING");
    fill(clinical, {lab, xray});
    validateAs(QStringLiteral("10457"));
    viewer(&text, &caption);
    clinical.Command1[0]->click();
    expectIn(text, {"ORIGINAL COPY", "NS58", "COMPLETE BLOOD COUNT", "FOR LB: FASTING, FOR XR:"});
    for (bool perColumn : {false, true}) {
        SCOPED_TRACE(perColumn);
        setting(QStringLiteral("AssessmentRemarksPerColumn"), perColumn ? 1 : 0);
        // The setting has changed in the database while the clinical window stays open, so the
        // loaded settings are read again before the reprint.
        modStart::LoadHospitalSettings();
        validateAs(QStringLiteral("10457"));
        viewer(&text, &caption);
        reprint(clinical, QStringLiteral("NS58"));
        expectIn(text, {"REPRINTED COPY", "NS58", "CHEST PA"});
        // The combined remarks must be present when the setting is 0 and absent when it is 1.
        EXPECT_EQ(text.contains(QStringLiteral("FOR LB: FASTING, FOR XR:")), !perColumn);
    }
}

// What follows a kept save (the grid laid out by the settings as they are
// now, the slip, the list) is read in one trip just after it. When that
// trip fails, each step reads on its own as it would have: the slip shows
// the new assessment, the list holds it, the grid is one blank line again,
// and the nurse is told nothing beyond the save's own question.
TEST_F(AssessmentSlipTest, TheReadsAfterTheSaveGoTogetherAndEachReadsAloneWhenThatFails)
{
    // Counts the saves over both loops, as the four share one counter and take NS57 to NS60 in
    // turn.
    int saves = 0;
    for (const bool cash : {true, false}) {
        for (const bool fault : {false, true}) {
            SCOPED_TRACE(std::string(cash ? "cash" : "clinical") + (fault ? ", the read after the save lost" : ""));
            AssessmentForm &form = cash ? static_cast<AssessmentForm &>(open<frmCashAssessment>())
                                        : static_cast<AssessmentForm &>(open<frmAssessmentClinical>());
            fill(form, {stocked(), service()});
            // The hospital shows amounts from the next save on: the new grid
            // is laid out by the settings read after the save.
            hospitalInfo(QStringLiteral("IsShowAmount"), fault ? 0 : 1);
            const QString number = QStringLiteral("NS%1").arg(57 + saves++);
            QString text, caption;
            if (cash)
                script.answer(ui::vbYes);
            validateAs(QStringLiteral("10457"));
            viewer(&text, &caption);
            // Put in place just before the click, so that opening and filling the form are not
            // affected by it.
            std::optional<testsupport::FaultAfterCommit> lost;
            if (fault)
                lost.emplace(db.connection(), db::FaultKind::DropConnection);
            form.Command1[0]->click();
            // Shows that a fault really struck. Without this check the case would pass just as
            // well if the read after the save had never been disturbed.
            if (fault)
                EXPECT_FALSE(lost->faulted().isEmpty());
            // Ended before the checks, so that reading the grid and the list below takes place
            // with the fault no longer armed.
            lost.reset();
            EXPECT_EQ(caption, QStringLiteral("Print Assessment Slip"));
            expectIn(text, {"ORIGINAL COPY", number, "AMOXICILLIN 500 MG CAPSULE", "NEBULIZATION"});
            EXPECT_TRUE(column(*form.mshflexList, 6).contains(number));
            EXPECT_EQ(form.mshflexEntry->Rows(), 2);
            // The amount column must have a width when IsShowAmount was set to 1 and none when it
            // was set to 0. The value alternates between saves, so a layout kept from before the
            // save would not match.
            EXPECT_EQ(form.mshflexEntry->ColWidth(AssessmentForm::colAmount) > 0, !fault);
            const QStringList told = script.messages();
            // The cash form's one message is its confirmation. The clinical form asks nothing, so
            // even the lost read must add no box.
            EXPECT_EQ(told.size(), cash ? 1 : 0) << told.join(u'\n').toStdString();
            if (cash)
                close<frmCashAssessment>();
            else
                close<frmAssessmentClinical>();
        }
    }
}

TEST_F(AssessmentSlipTest, AReprintIsRefusedForARevokedAssessmentOrWhereSlipsAreNotPrinted)
{
    // Written straight to the table, because a revoked assessment, RecordStatus R, is wanted
    // without going through a save.
    db.insert(QStringLiteral("BILLING..tbCashAssessment"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("NS30")}, {QStringLiteral("IDNum"), kPatient},
                          {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")},
                          {QStringLiteral("Amount"), 160}, {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 08:00:00")},
                          {QStringLiteral("RecordStatus"), QStringLiteral("R")}, {QStringLiteral("UserID"), QStringLiteral("10457")}});
    frmCashAssessment &cash = open<frmCashAssessment>();
    // No sign-in is queued here: the refusal of a revoked assessment comes before the nurse is
    // asked for.
    script.answer(ui::vbOK);
    reprint(cash, QStringLiteral("NS30"));
    EXPECT_EQ(script.messages(), QStringList{"You can't reprint this assessment because it's already revoked."});
    close<frmCashAssessment>();
    frmAssessmentClinical &clinical = open<frmAssessmentClinical>();
    // The clinical list's status in any case is refused.
    clinical.mshflexList->setTextMatrix(1, 11, QStringLiteral("Revoked"));
    script.answer(ui::vbOK);
    reprint(clinical, QStringLiteral("NS30"));
    EXPECT_EQ(script.messages(), QStringList{"Can't reprint this asssessment because it is already revoked."});
    close<frmAssessmentClinical>();

    // Lifts the revocation, so that the print setting is the one reason left to refuse the
    // reprint.
    db.exec(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = NULL"));
    hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 0);
    // The clinical form refuses before asking for the nurse; the cash form
    // asks, then prints nothing.
    frmAssessmentClinical &off = open<frmAssessmentClinical>();
    off.mshflexList->setRow(1);
    emit off.mshflexList->Click();
    EXPECT_FALSE(off.cmdOption[0]->isEnabled());
    script.answer(ui::vbOK);
    // Called directly because click() on a disabled Qt button does nothing. This reaches the check
    // inside the handler itself.
    off.cmdOption_Click(0);
    EXPECT_EQ(script.messages(),
              QStringList{"Sorry, printing of assessment slip is disabled.\r\n\r\nPlease contact your IT department."});
    // One dialog shown in total means that the message came up and no sign-in did.
    EXPECT_EQ(script.shown().size(), 1);
    close<frmAssessmentClinical>();
    frmCashAssessment &cashOff = open<frmCashAssessment>();
    cashOff.mshflexList->setRow(1);
    validateAs(QStringLiteral("10457"));
    cashOff.cmdOption_Click(0);
    // The reverse of the clinical form: the sign-in is the one dialog shown, with no message and
    // no viewer after it.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].formName, QStringLiteral("frmTransaction_UserValidation"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseAssessPrint")), 0);
}

// A slip reprinted while the database fails under its staging: the
// number's lines staged whole and the slip shown, or the earlier staging
// left as it was and the nurse told nothing was written, the assessment
// still listed to reprint.
TEST_F(AssessmentSlipTest, EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    // One unrevoked charge is all the sweep needs, since a reprint reads an assessment already on
    // file.
    db.insert(QStringLiteral("BILLING..tbCashAssessment"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("NS30")}, {QStringLiteral("IDNum"), kPatient},
                          {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ItemID"), QStringLiteral("NS-NEB")},
                          {QStringLiteral("Amount"), 160}, {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 08:00:00")},
                          {QStringLiteral("UserID"), QStringLiteral("10457")}});
    frmCashAssessment &cash = open<frmCashAssessment>();
    const auto staged = [&] { return db.count(QStringLiteral("STATION..tbNurseAssessPrint"), QStringLiteral("RefNum = 'NS30'")); };
    bool slipShown = false;
    const ui::DialogScript::ModalHandler signs = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Assessment slip reprinted");
    // Empties the staging table before the step runs, so that the count by staged() is not raised
    // by rows an earlier step left.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseAssessPrint"));
        step();
    };
    // Handles the dialogs a reprint can open: it signs the validation, and closes the others after
    // noting whether one was the report viewer.
    kind.form = [&](QDialog &form) {
        if (form.objectName() == QLatin1String("frmTransaction_UserValidation"))
            return signs(form);
        // Once set, the flag stays set for the rest of the attempt, so a dialog opened after the
        // viewer does not erase it.
        slipShown = slipShown || form.objectName() == QLatin1String("frmReportViewer");
        const ui::LeaveGuard::Unasked unasked;
        form.close();
    };
    // Nothing is typed for a reprint; the row is chosen in clickSave instead.
    kind.fill = [] {};
    kind.clickSave = [&] {
        // Cleared at the start of each attempt, or a slip shown in an earlier one would make
        // typingKept report this one as finished.
        slipShown = false;
        // Looked up again on each attempt rather than remembered, so the choice does not depend on
        // the list keeping its rows in place.
        const int row = column(*cash.mshflexList, 6).indexOf(QStringLiteral("NS30")) + 1;
        cash.mshflexList->setRow(row);
        emit cash.mshflexList->Click();
        cash.cmdOption[0]->click();
    };
    kind.written = staged;
    // The slip shown ends the nurse's reprint; until then it is hers to ask again.
    kind.typingKept = [&] { return !slipShown; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
    close<frmCashAssessment>();
}

} // namespace

// A cash assessment saved while the database fails under it: the fault
// sweep of support/SaveFaults.h through the real window.
TEST_F(AssessmentSaveTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // One window serves the whole sweep, and the functions below hold a reference to it. It must
    // therefore stay open until runFaultSweep returns.
    frmCashAssessment &form = open<frmCashAssessment>();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Cash assessment");
    kind.fill = [&] {
        // Resets the grid before filling it, so that lines kept by a refused save do not mix with
        // the new ones.
        form.InitEntryGrid();
        fill(form, {stocked(), exam(), oxygen()});
    };
    kind.clickSave = [&] { form.Command1[0]->click(); };
    // Answers the confirmation with Yes and returns 0, which is no button's value, for other
    // boxes, so that the messages about the fault are not answered here.
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Please verify")) ? int(ui::vbYes) : 0;
    };
    // The signature; the slip printed after the save, where the hospital
    // prints its slips, closed (its reads come after the COMMIT).
    kind.form = [sign = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"))](QDialog &shown) {
        // Anything but the report viewer is passed to the sign-in handler, so a new kind of dialog
        // on this path would need its own branch.
        if (shown.objectName() != QLatin1String("frmReportViewer"))
            return sign(shown);
        const ui::LeaveGuard::Unasked unasked;
        shown.close();
    };
    kind.written = [&] { return written(); };
    // Compares the whole item column including the empty entry line at the end, so a lost line, a
    // doubled one or a grid already reset would each be noticed.
    kind.typingKept = [&] { return column(*form.mshflexEntry, 2) == QStringList{"PH-AMOX500", "L001", "OX-PIPE", ""}; };
    // The assessment number: taken once by a save that lands.
    kind.counter = [&] { return counter().toLongLong(); };
    // Turns slips on and reloads the settings for the already open window, since the fixture had
    // switched printing off.
    kind.extraChecksOn = [this] {
        hospitalInfo(QStringLiteral("IsPrintChargeSlip"), 1);
        modStart::LoadHospitalSettings();
        // The slip's staging is a statement of the save itself: no COMMIT
        // follows the save's own.
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
