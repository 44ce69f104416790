/*
 * Tests the packed-list codec by itself, then the two pre-operative forms that store their boxes
 * through it. The form tests share one path: the fixture scripts the modal form and the dialogs it
 * will raise, shows the form, and the scripted step fills boxes and clicks buttons as a nurse
 * would. What comes out is then read from three places: the patient's row in the database, the
 * script's list of shown messages, and the text of the printed report. Dialogs are scripted before
 * the form is shown, because the clicks that raise them run inside the modal call.
 */
#include "records/RecordsFixture.h"

#include "platform/db/StandIn.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "records/PackedList.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmPreAnesthetic.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------- the codec

/// What the hospital's readers of the packed lists do: every ":;" becomes
/// "~", the text is split at "~" and the first piece dropped.
QStringList readersPieces(const QString &stored)
{
    // The replacement works on a copy, since the argument is const. For example ":;A:;:;C" becomes
    // "~A~~C", which splits into "", "A", "", "C".
    QStringList pieces = QString(stored).replace(QStringLiteral(":;"), QStringLiteral("~")).split(u'~');
    // A packed list starts with a separator, so the first piece is the empty text before it and
    // not an element; dropping it leaves "A", "", "C" in the example.
    pieces.removeFirst();
    return pieces;
}

// Checks both directions: the exact packed text where a case gives one, then the round trip, then
// the piece count the plain splitting readers get.
TEST(PackedListTest, PacksAndUnpacksEveryText)
{
    // The escape character is typed as data here, so that text which already looks like an escape
    // sequence is shown to survive packing too.
    const QString esc(QChar(0x1B));
    struct Case
    {
        const char *name;
        QStringList elements;
        QString stored; // empty: not checked
    };
    // Each element has its separator in front, so three empty elements give ":;:;:;" and not two
    // separators. In the last case the elements hold whole separators, halves of one at either end
    // ("A:" before ";B"), tildes and escape characters; its packed form is left open and just the
    // round trip and the count are fixed.
    const Case cases[] = {
        {"empty list", {}, QString()},
        {"ordinary", {QStringLiteral("A"), QString(), QStringLiteral("C")}, QStringLiteral(":;A:;:;C")},
        {"all empty", {QString(), QString(), QString()}, QStringLiteral(":;:;:;")},
        {"separators typed",
         {QStringLiteral("BP: 120/80 :; RECHECK"), QStringLiteral("~5 CM"), QStringLiteral("A:"), QStringLiteral(";B"),
          QStringLiteral("::;;"), esc + QStringLiteral("s") + esc},
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = PackedList::pack(c.elements);
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(stored, c.stored);
        }
        // The count passed is the number of elements packed; with zero the result must be an empty
        // list.
        EXPECT_EQ(PackedList::unpack(stored, int(c.elements.size())), c.elements.size() > 0 ? c.elements : QStringList());
        // The readers that split the stored text see the same number of
        // elements: nothing shifts.
        if (!c.elements.isEmpty()) {
            // A raw "~" or ":;" left in the stored text would give these readers an extra piece.
            // The six elements of the last case must therefore still come out as six.
            EXPECT_EQ(readersPieces(stored).size(), c.elements.size());
        }
    }
}

// Pins down how unpack treats rows that pack would not write itself, so that a change to the
// escaping cannot alter how stored records read.
TEST(PackedListTest, StoredRowsReadAsBefore)
{
    struct Case
    {
        const char *name;
        QString stored;
        // An upper limit, not a promised size: the expected lists are cut at this count but not
        // padded up to it.
        int count;
        QStringList elements;
    };
    const QString esc(QChar(0x1B));
    // Text with no separator, such as "Y", is all first piece and so yields no elements. Five
    // boxes and ":;A:;B" give two elements, so a caller must check the size before indexing. A
    // bare tilde in an old row still divides, as it does for the readers: "A~B" and "C" fill three
    // places.
    const Case cases[] = {
        {"null column", QString(), 3, {}},
        {"one character", QStringLiteral("Y"), 3, {}},
        {"fewer elements than boxes", QStringLiteral(":;A:;B"), 5, {QStringLiteral("A"), QStringLiteral("B")}},
        {"more elements than boxes", QStringLiteral(":;A:;B:;C"), 2, {QStringLiteral("A"), QStringLiteral("B")}},
        {"an old row with a tilde", QStringLiteral(":;A~B:;C"), 3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}},
        {"an escape of no meaning stays", QStringLiteral(":;A") + esc + QStringLiteral("x"), 1,
         {QStringLiteral("A") + esc + QStringLiteral("x")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PackedList::unpack(c.stored, c.count), c.elements);
    }
}

// ---------------------------------------------------------------- the forms

/// The checklist and the evaluation of DRUMMOND's admission, opened as
/// their callers open them.
class PreOpRecordTest : public RecordsTest
{
protected:
    // Runs one whole opening of a form and returns after it has closed. The act callback works
    // inside the modal loop; expect queues the answers or viewers for the dialogs that act will
    // raise.
    template <class Form>
    void open(const std::function<void(Form &)> &act, const std::function<void()> &expect = {})
    {
        Form &form = ui::form<Form>();
        // The handler is registered under this form's object name, which is what makes the cast to
        // Form right. It holds act by reference, which is sound because the modal call below ends
        // before open returns. The act may already have closed the form by a save or a delete when
        // closeUnasked is reached.
        script.onModal(form.objectName(), [&](QDialog &shown) {
            act(static_cast<Form &>(shown));
            closeUnasked(shown);
        });
        // Called after the form's own handler is in the script, so the entries stand in the order
        // the dialogs appear: the form first, then what it raises.
        if (expect)
            expect();
        // The two forms take the patient number differently, one by a field and one by a setter.
        // The choice is made at compile time, so a form needs just the member that its own branch
        // uses.
        if constexpr (std::is_same_v<Form, frmNursePreopChecklist>)
            form.pstrIDNum = patient.IdNum;
        else
            form.setIdNum(patient.IdNum);
        // Box 0 is the patient's name and box 3 the room; the caller supplies these two, while the
        // tests type the others, box 1 being the surgeon.
        form.txtPx[0]->setText(patient.DisplayName());
        form.txtPx[3]->setText(patient.RoomID);
        ui::showModal(form);
    }

    // Queries the table anew on each call, so a test sees what was really written and not what the
    // form still holds. An empty result means that this patient has no record.
    db::Recordset stored(const QString &table)
    {
        return db.rows(table, QStringLiteral("IDNum = ?"), {patient.IdNum});
    }

    // Gives one character per option button in index order, so a whole form compares as one
    // string. "Y" means the button is pressed, not that the answer is yes: a line answered no
    // shows "Y" at its no button.
    static QString chosen(const PreOpRecordForm &form)
    {
        QString flags;
        for (const QRadioButton *option : form.optYesNo)
            flags += option->isChecked() ? u'Y' : u'.';
        return flags;
    }

    static QStringList texts(const std::vector<QLineEdit *> &boxes)
    {
        QStringList list;
        for (const QLineEdit *box : boxes)
            list << box->text();
        return list;
    }

    // Two buttons belong to each line, normally yes at the even index and no at the odd one:
    // button 3 is the second line's no. The 40 buttons make 20 pairs, so button 38 opens the last
    // pair although its line is numbered 13.
    void fillChecklist(frmNursePreopChecklist &form)
    {
        form.txtPx[1]->setText(QStringLiteral("REYES, JOSE"));
        form.txtPx[2]->setText(QStringLiteral("TAN, MARIA"));
        form.txtPx[4]->setText(QStringLiteral("7:30 AM"));
        form.txtPx[5]->setText(QStringLiteral("12/13/2026"));
        form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
        form.txtSpiritual->setText(QStringLiteral("PRAYED WITH CHAPLAIN"));
        form.txtByWhom->setText(QStringLiteral("WIFE"));
        form.optYesNo[0]->click();  // 1. consent: yes
        form.optYesNo[3]->click();  // 2. operative area: no
        form.optYesNo[38]->click(); // 13. medication: yes
        // A different text in each box makes a shift by even one place visible when the lists are
        // compared.
        for (std::size_t line = 0; line < form.txtRemarks.size(); ++line)
            form.txtRemarks[line]->setText(QStringLiteral("R%1").arg(line));
        // These two overwrite R4 and R5, so they must follow the loop. They carry the list
        // separator and the tilde through the save, the reopening and the printout.
        form.txtRemarks[4]->setText(QStringLiteral("VOIDED 08:30; 200 ML :; CLEAR"));
        form.txtRemarks[5]->setText(QStringLiteral("~2 KG OF CLOTHES, PATIENT'S OWN"));
        form.txtMeds[0]->setText(QStringLiteral("CEFAZOLIN"));
        form.txtDose[0]->setText(QStringLiteral("1 G IV"));
        form.txtTime[0]->setText(QStringLiteral("6:45 AM"));
        // Row 1 is skipped on purpose, leaving a gap in the middle that must keep its place in the
        // packed column.
        form.txtMeds[2]->setText(QStringLiteral("RANITIDINE"));
        for (std::size_t i = 0; i < form.txtSigns.size(); ++i)
            form.txtSigns[i]->setText(QStringLiteral("NURSE %1").arg(i));
    }
};

TEST_F(PreOpRecordTest, ChecklistSavedAndReopenedShowsEveryLine)
{
    // Kept outside the callback, because the form that held these texts is closed by its save
    // before they are compared.
    QStringList remarks;
    open<frmNursePreopChecklist>([&](frmNursePreopChecklist &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Nurse Pre-Operative Checklist Entry"));
        EXPECT_EQ(chosen(form), QString(40, u'.')) << "no stored checklist: every line blank";
        fillChecklist(form);
        remarks = texts(form.txtRemarks);
        // Button 1 saves. The other tests use button 2, which saves and then prints, and button 3,
        // which deletes.
        form.Command1[1]->click();
    }, [&] { script.answer(ui::vbOK); });
    // The form itself counts as the first dialog shown and the saved notice as the second. The
    // check is an ASSERT because the next lines index entry 1.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("Nurse Pre-Operative Checklist successfully saved."));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notificatioin"));
    EXPECT_FALSE(ui::isLoaded<frmNursePreopChecklist>()) << "a completed save closes the form";

    const db::Recordset row = stored(QStringLiteral("STATION..tbNursePreOp"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("UserID")), validatingNurse);
    EXPECT_EQ(row.text(QStringLiteral("Surgeon")), QStringLiteral("REYES, JOSE"));
    // Yes is "Y" then "N", no "N" then "Y", a blank line "N" twice.
    EXPECT_TRUE(row.text(QStringLiteral("YesNo")).startsWith(QStringLiteral(":;Y:;N:;N:;Y:;N:;N")));
    // Four medicine rows: the second is the gap, and the closing ":;" is the empty fourth.
    EXPECT_EQ(row.text(QStringLiteral("Medicine")), QStringLiteral(":;CEFAZOLIN:;:;RANITIDINE:;"));
    // There are 22 remark boxes and 22 pieces, although remarks 4 and 5 contain a separator and a
    // tilde of their own.
    EXPECT_EQ(readersPieces(row.text(QStringLiteral("Remarks"))).size(), 22);

    open<frmNursePreopChecklist>([&](frmNursePreopChecklist &form) {
        // The string is built from the three buttons fillChecklist pressed, so a pressed button
        // anywhere else fails the comparison as well.
        QString expected(40, u'.');
        expected[0] = expected[3] = expected[38] = u'Y';
        EXPECT_EQ(chosen(form), expected);
        EXPECT_EQ(texts(form.txtRemarks), remarks);
        EXPECT_EQ(form.txtPx[1]->text(), QStringLiteral("REYES, JOSE"));
        EXPECT_EQ(form.txtPx[2]->text(), QStringLiteral("TAN, MARIA"));
        EXPECT_EQ(form.txtPx[4]->text(), QStringLiteral("7:30 AM"));
        EXPECT_EQ(form.txtPx[5]->text(), QStringLiteral("12/13/2026"));
        EXPECT_EQ(form.txtOperation->text(), QStringLiteral("APPENDECTOMY"));
        EXPECT_EQ(form.txtSpiritual->text(), QStringLiteral("PRAYED WITH CHAPLAIN"));
        EXPECT_EQ(form.txtByWhom->text(), QStringLiteral("WIFE"));
        EXPECT_EQ(texts(form.txtMeds), (QStringList{QStringLiteral("CEFAZOLIN"), QString(), QStringLiteral("RANITIDINE"), QString()}));
        EXPECT_EQ(texts(form.txtDose), (QStringList{QStringLiteral("1 G IV"), QString(), QString(), QString()}));
        EXPECT_EQ(texts(form.txtTime), (QStringList{QStringLiteral("6:45 AM"), QString(), QString(), QString()}));
        EXPECT_EQ(texts(form.txtSigns), (QStringList{QStringLiteral("NURSE 0"), QStringLiteral("NURSE 1"), QStringLiteral("NURSE 2"),
                                                     QStringLiteral("NURSE 3"), QStringLiteral("NURSE 4")}));
        // A line answered again replaces the other answer of its pair.
        form.optYesNo[2]->click();
        EXPECT_FALSE(form.optYesNo[3]->isChecked());
    });
}

TEST_F(PreOpRecordTest, EvaluationSavedAndReopenedShowsEveryLine)
{
    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pre-Anesthetic Evaluation"));
        // The evaluation has 68 buttons, two for each of its 34 lines.
        EXPECT_EQ(chosen(form), QString(68, u'.'));
        form.txtPx[1]->setText(QStringLiteral("REYES, JOSE"));
        form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY"));
        form.txtPreOperative->setText(QStringLiteral("CHOLELITHIASIS"));
        form.optYesNo[0]->click();  // high blood pressure: yes
        form.optYesNo[63]->click(); // smoker: yes (the reversed pair)
        form.optYesNo[64]->click(); // drinker: no
        form.txtRemarks[0]->setText(QStringLiteral("150/90 :; ON LOSARTAN"));
        form.txtRemarks[33]->setText(QStringLiteral("~100 M"));
        // These boxes are used from index 1. Box i gets i times 10, so the packed column shows the
        // order as well as the contents.
        for (int i = 1; i <= 8; ++i)
            form.txtSmall[std::size_t(i)]->setText(QString::number(i * 10));
        form.Command1[1]->click();
    }, [&] { script.answer(ui::vbOK); });
    // value(0) gives an empty string when no message was shown, so a missing notice fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(script.messages().value(0), QStringLiteral("Preanesthetic evaluation successfully saved."));

    const db::Recordset row = stored(QStringLiteral("STATION..tbNursePreAnesthetic"));
    ASSERT_EQ(row.recordCount(), 1);
    const QStringList answers = PackedList::unpack(row.text(QStringLiteral("YesNo")), 68);
    // unpack may return fewer elements than asked for, so the size is settled before at() is used.
    ASSERT_EQ(answers.size(), 68);
    // Answers are stored by button index and not rearranged into yes then no: pressing the
    // reversed pair's yes, button 63, leaves "N" at 62 and "Y" at 63.
    EXPECT_EQ(answers.at(62), QStringLiteral("N"));
    EXPECT_EQ(answers.at(63), QStringLiteral("Y"));
    EXPECT_EQ(answers.at(64), QStringLiteral("Y"));
    EXPECT_EQ(row.text(QStringLiteral("OtherBoxes")), QStringLiteral(":;10:;20:;30:;40:;50:;60:;70:;80"));

    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        QString expected(68, u'.');
        expected[0] = expected[63] = expected[64] = u'Y';
        EXPECT_EQ(chosen(form), expected);
        EXPECT_EQ(form.txtRemarks[0]->text(), QStringLiteral("150/90 :; ON LOSARTAN"));
        EXPECT_EQ(form.txtRemarks[33]->text(), QStringLiteral("~100 M"));
        EXPECT_EQ(form.txtRemarks[1]->text(), QString());
        EXPECT_EQ(form.txtPreOperative->text(), QStringLiteral("CHOLELITHIASIS"));
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(form.txtSmall[std::size_t(i)]->text(), QString::number(i * 10));
    });
}

// An evaluation stored when its small boxes were free text ("10 yrs") opens
// as stored and saves again without retyping them.
TEST_F(PreOpRecordTest, AnEvaluationStoredWithWordsInItsSmallBoxesStillSaves)
{
    // The first opening just creates the row, so that the UPDATE below has something to change.
    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY"));
        form.Command1[1]->click();
    }, [&] { script.answer(ui::vbOK); });
    // Eight elements again: two texts, five empty places and "100 m" for the last box.
    db.exec(QStringLiteral("UPDATE STATION..tbNursePreAnesthetic SET OtherBoxes = ':;10 yrs:;1 pack:;:;:;:;:;:;100 m'"));
    // Drops the first save's notice, so that the comparison of messages below covers the second
    // opening alone.
    script.clearShown();
    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        EXPECT_EQ(form.txtSmall[1]->text(), QStringLiteral("10 yrs"));
        // Changes a box other than the small ones, so the save meets the old words exactly as they
        // were loaded.
        form.txtPreOperative->setText(QStringLiteral("CHOLELITHIASIS"));
        form.Command1[1]->click();
    }, [&] { script.answer(ui::vbOK); });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Preanesthetic evaluation successfully saved.")});
    const db::Recordset row = stored(QStringLiteral("STATION..tbNursePreAnesthetic"));
    ASSERT_EQ(row.recordCount(), 1);
    // Words that came from the stored row pass the save and are written back unchanged, whereas
    // the next test has words put in by code refused.
    EXPECT_EQ(row.text(QStringLiteral("OtherBoxes")), QStringLiteral(":;10 yrs:;1 pack:;:;:;:;:;:;100 m"));
}

// The evaluation's years, sticks a day and meters take a whole number of
// their own range, typed or pasted alike: a key that is no part of one is
// refused where it stands and nothing typed after it joins, a paste that is
// none is refused whole; one that got there by code is refused at the save,
// naming the box, before the signature.
TEST_F(PreOpRecordTest, EvaluationsSmallBoxesTakeOnlyWholeNumbers)
{
    struct Case
    {
        bool pasted;
        const char *input;
        const char *years, *sticks, *meters; // what each kind of box holds after it
    };
    // Typed "12345" stops where the next digit would leave the range: 123 fits 200 sticks and 1234
    // does not, while 1234 fits 10,000 meters. In "1,500" the comma is accepted for meters as a
    // thousands mark; elsewhere it is refused and the 500 after it does not join. A pasted "150"
    // is too much for years but fits the other two kinds.
    const Case cases[] = {
        {false, "ab2x", "", "", ""},          {false, "1.5", "1", "1", "1"},      {false, "12345", "12", "123", "1234"},
        {false, "0", "0", "0", "0"},          {false, "1,500", "1", "1", "1,500"}, {true, "2 PACKS", "", "", ""},
        {true, "1.5", "", "", ""},            {true, "40", "40", "40", "40"},      {true, "10000", "", "", "10000"},
        {true, "150", "", "150", "150"},
    };
    // txtSmall(1) to (8): years, sticks, years, sticks, years, years, meters, meters.
    const int kindOf[] = {0, 0, 1, 0, 1, 0, 0, 2, 2};
    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        for (int i = 1; i <= 8; ++i) {
            QLineEdit *box = form.txtSmall[std::size_t(i)];
            for (const Case &c : cases) {
                // The order matches the numbers in kindOf: 0 years, 1 sticks, 2 meters. Box 2 is
                // of kind 1, so typed "12345" must leave "123" in it. The first entry of kindOf is
                // a filler, as the boxes count from 1.
                const char *held[] = {c.years, c.sticks, c.meters};
                expectBoxTakes(box, {c.pasted, c.input, held[kindOf[i]]});
            }
            testsupport::enterNumber(box, QString(), false);
        }
        form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY"));
        // Two boxes are wrong at once, yet each save names one. The first click stops at box 2;
        // after that is corrected to 10, the second click gets as far as box 8.
        form.txtSmall[2]->setText(QStringLiteral("HALF A PACK"));
        form.txtSmall[8]->setText(QStringLiteral("99999"));
        form.Command1[1]->click();
        form.txtSmall[2]->setText(QStringLiteral("10"));
        form.Command1[1]->click();
        // Two refused saves must leave the form open, with the nurse's entries still there to
        // correct.
        EXPECT_TRUE(ui::isLoaded<frmPreAnesthetic>());
    }, [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Please enter the current smoker's sticks a day as a whole number of sticks from 0 to 200."),
                           QStringLiteral("Please enter the stairs in meters as a whole number of meters from 0 to 10,000.")}));
    EXPECT_EQ(validations(), 0);
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNursePreAnesthetic")).recordCount(), 0);
}

// The save procedure deletes the stored record and inserts the new one. The
// hospital's server runs those as two statements unless the save holds them
// in a transaction: the procedure must run inside the save's own.
TEST_F(PreOpRecordTest, TheSaveProcedureRunsInsideTheSavesOwnTransaction)
{
    for (const QString &procedure : {QStringLiteral("STATION..Nurse_SavePreOp"), QStringLiteral("STATION..Nurse_PreAnes")}) {
        SCOPED_TRACE(procedure.toStdString());
        // Stays at -1 if the procedure is never called, so the check for 2 also catches a save
        // that skips it.
        int depth = -1;
        // The stand-in opens a transaction of its own around a procedure
        // called outside one: only a second level is the save's.
        db::registerStandInProcedure(procedure, [&depth](db::StandInSession &connection, const QVariantList &) {
            // The depth has to be read while the procedure runs; once the click returns, the
            // transaction has ended.
            depth = connection.transactionDepth();
            return db::Recordset();
        });
        // The registered procedure refers to this pass's depth variable. The guard is declared
        // after it and so is destroyed first, which removes the procedure before the reference
        // goes stale.
        const auto unregister = qScopeGuard([&] { db::unregisterStandInProcedure(procedure); });
        // Takes the base form, so the same step serves both forms.
        const auto save = [](PreOpRecordForm &form) {
            form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
            form.Command1[1]->click();
        };
        if (procedure.endsWith(QLatin1String("PreOp")))
            open<frmNursePreopChecklist>(save, [&] { script.answer(ui::vbOK); });
        else
            open<frmPreAnesthetic>(save, [&] { script.answer(ui::vbOK); });
        // One level is the save's and one is the procedure's; a call made outside the save's
        // transaction would report 1.
        EXPECT_EQ(depth, 2);
        // The save must also have ended its transaction by the time the form is closed.
        EXPECT_FALSE(db.connection().inTransaction());
    }
}

TEST_F(PreOpRecordTest, SaveAbandonedAtTheValidationWritesNothing)
{
    // With no signer the validation is abandoned each time it is asked for.
    signAs({});
    open<frmNursePreopChecklist>([&](frmNursePreopChecklist &form) {
        form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
        // Uses the print button, which must save first. No report viewer is scripted, because an
        // abandoned save is to stop before the report. The script answers Yes, which leads to a
        // second validation, and then No, which gives up and leaves the form open.
        form.Command1[2]->click();
        EXPECT_TRUE(ui::isLoaded<frmNursePreopChecklist>());
        EXPECT_EQ(form.txtOperation->text(), QStringLiteral("APPENDECTOMY"));
    }, [&] { script.answer(ui::vbYes).answer(ui::vbNo); });
    EXPECT_EQ(validations(), 2) << "Yes offers the validation again";
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Entered data will not be saved. \r\n"
                                                             "Do you want to save Nurse Pre-Operative Checklist?"),
                                              QStringLiteral("Entered data will not be saved. \r\n"
                                                             "Do you want to save Nurse Pre-Operative Checklist?")}));
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNursePreOp")).recordCount(), 0);
}

// Deleting either record: refused at the question, abandoned at the
// validation, completed (the row goes, one log line).
TEST_F(PreOpRecordTest, DeleteValidatesAndLogs)
{
    struct Case
    {
        const char *name;
        bool checklist;
        // The answer to the delete question; validated below says whether a nurse then signs.
        bool confirmed;
        bool validated;
    };
    // The refused case has a signer ready, so its zero validations show that the question comes
    // first and a No ends the matter there.
    const Case cases[] = {
        {"checklist refused", true, false, true},
        {"checklist abandoned", true, true, false},
        {"checklist deleted", true, true, true},
        {"evaluation abandoned", false, true, false},
        {"evaluation deleted", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.checklist ? QStringLiteral("STATION..tbNursePreOp") : QStringLiteral("STATION..tbNursePreAnesthetic");
        // The cases share one database. Clearing the log and the table keeps a row or log line of
        // an earlier case out of the counts below.
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs"));
        db.exec(QStringLiteral("DELETE FROM ") + table);
        // The row is inserted directly, without a save through the form, so no save notice or
        // signature mixes with those of the delete.
        db.insert(table, QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                                     {QStringLiteral("Operation"), QStringLiteral("APPENDECTOMY")},
                                     {QStringLiteral("Surgeon"), QStringLiteral("REYES, JOSE")},
                                     {QStringLiteral("YesNo"), PackedList::pack({QStringLiteral("Y"), QStringLiteral("N")})}});
        signAs(c.validated ? QStringLiteral("10457") : QString());
        script.clearShown();
        // The question comes up in each case; the closing notice only after a delete that was both
        // confirmed and signed.
        const auto expect = [&] {
            script.answer(c.confirmed ? ui::vbYes : ui::vbNo);
            if (c.confirmed && c.validated)
                script.answer(ui::vbOK);
        };
        const auto act = [](PreOpRecordForm &form) { form.Command1[3]->click(); };
        if (c.checklist)
            open<frmNursePreopChecklist>(act, expect);
        else
            open<frmPreAnesthetic>(act, expect);
        const bool deleted = c.confirmed && c.validated;
        // The count is for this pass alone: a running total would pass 1 by the third case.
        EXPECT_EQ(validations(), c.confirmed ? 1 : 0);
        EXPECT_EQ(stored(table).recordCount(), deleted ? 0 : 1);
        const QStringList log = logLines();
        if (!deleted) {
            EXPECT_TRUE(log.isEmpty());
            EXPECT_EQ(script.messages().size(), 1) << "only the question";
            continue;
        }
        const QString prefix = c.checklist ? QStringLiteral("DELETE PREOP: ") : QStringLiteral("DELETE PREANESTHETIC: ");
        ASSERT_EQ(log.size(), 1);
        // The log line joins five parts with colons. The inserted row fills the first two,
        // operation and surgeon, and the last three are empty.
        EXPECT_EQ(log.first(), prefix + QStringLiteral("APPENDECTOMY:REYES, JOSE:::"));
        EXPECT_EQ(script.messages().last(), c.checklist ? QStringLiteral("Nurse's Pre-Operative Checklist record deleted.")
                                                        : QStringLiteral("Preanesthetic evaluation deleted."));
    }
}

TEST_F(PreOpRecordTest, PrintSavesThenShowsTheRecordsReport)
{
    QTemporaryDir dir;
    QString checklist;
    open<frmNursePreopChecklist>([&](frmNursePreopChecklist &form) {
        fillChecklist(form);
        // The viewer's handler runs inside this click, so the lines after it see the form as it
        // stands once the printout is closed. No answer is scripted for a saved notice: a save
        // made for printing shows none.
        form.Command1[2]->click();
        // The checklist stays open after its printout, as it was printed.
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.txtOperation->text(), QStringLiteral("APPENDECTOMY"));
    }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Physician's Order Sheet"));
            const QString pdf = dir.filePath(QStringLiteral("preop.pdf"));
            // The report is written to a PDF while the viewer is open, and its text is kept
            // outside for the checks made after the form has closed.
            report::writePdf(*modStart::Report, pdf);
            checklist = pdfText(pdf);
        });
    });
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNursePreOp")).recordCount(), 1) << "saved before printing";
    EXPECT_FALSE(ui::isLoaded<frmNursePreopChecklist>()) << "closed by the nurse, not by the printout";
    // Includes the last remark, R21, and the last signature, NURSE 4, so a list cut short would be
    // noticed, and the two remarks that contain separators.
    for (const char *expected :
         {"DRUMMOND", "409", "APPENDECTOMY", "REYES, JOSE", "Consent for Operation Signed", "VOIDED 08:30; 200 ML :; CLEAR",
          "~2 KG OF CLOTHES, PATIENT'S OWN", "CEFAZOLIN", "1 G IV", "RANITIDINE", "NURSE 4", "PRAYED WITH CHAPLAIN", "WIFE", "R21"})
        EXPECT_TRUE(checklist.contains(QLatin1String(expected))) << expected << "\n" << checklist.toStdString();
    // Line 1 answered yes, line 2 no.
    EXPECT_TRUE(checklist.contains(QRegularExpression(QStringLiteral("Consent for Operation Signed\\s+YES\\s+R0"))))
        << checklist.toStdString();
    EXPECT_TRUE(checklist.contains(QRegularExpression(QStringLiteral("Operative Area Prepared:\\s+NO\\s+R2"))));

    QString evaluation;
    open<frmPreAnesthetic>([&](frmPreAnesthetic &form) {
        // Button 63 and remark 31 belong to the same line, as 63 / 2 is 31; the printed smoker
        // line must show both together.
        form.optYesNo[63]->click();
        form.txtRemarks[31]->setText(QStringLiteral("1 PACK A DAY"));
        // Set by code, so it is checked at the save: 20 lies within the 0 to 200 allowed for
        // sticks a day.
        form.txtSmall[2]->setText(QStringLiteral("20"));
        form.Command1[2]->click();
    }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Pre-Anesthetic Evaluation"));
            const QString pdf = dir.filePath(QStringLiteral("anes.pdf"));
            report::writePdf(*modStart::Report, pdf);
            evaluation = pdfText(pdf);
        });
    });
    for (const char *expected : {"PRE-ANESTHETIC EVALUATION", "DRUMMOND", "Hematopoietic System", "Hiatal Hernia"})
        EXPECT_TRUE(evaluation.contains(QLatin1String(expected))) << expected << "\n" << evaluation.toStdString();
    EXPECT_TRUE(evaluation.contains(QRegularExpression(QStringLiteral("3 Smoker:\\s+YES\\s+1 PACK A DAY"))))
        << evaluation.toStdString();
    EXPECT_TRUE(evaluation.contains(QRegularExpression(QStringLiteral("Current smoker, sticks a day:\\s+20"))))
        << evaluation.toStdString();
}

// A printed checklist stays open: its Delete follows at once, in the same
// opening.
TEST_F(PreOpRecordTest, PrintLeavesTheChecklistOpenForItsDelete)
{
    // Recorded during the opening and checked afterwards, because the delete that follows closes
    // the form.
    bool openAfterPrint = false;
    open<frmNursePreopChecklist>([&](frmNursePreopChecklist &form) {
        fillChecklist(form);
        form.Command1[2]->click();
        openAfterPrint = form.isVisible();
        form.Command1[3]->click();
    }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [](QDialog &) {});
        // Both answers belong to the delete, its question and its notice; the printing before them
        // asks nothing.
        script.answer(ui::vbYes).answer(ui::vbOK);
    });
    EXPECT_TRUE(openAfterPrint);
    // The print's own save wrote the row, so zero rows here means the delete found it without the
    // form being reopened.
    EXPECT_EQ(stored(QStringLiteral("STATION..tbNursePreOp")).recordCount(), 0);
    EXPECT_EQ(script.messages().last(), QStringLiteral("Nurse's Pre-Operative Checklist record deleted."));
    EXPECT_FALSE(ui::isLoaded<frmNursePreopChecklist>());
}

} // namespace
