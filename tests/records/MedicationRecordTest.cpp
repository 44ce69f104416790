/*
 * Works the medication record window through its own controls and checks the rows it leaves in
 * STATION..tbNurseMedicationRecord, the messages it shows and the signatures it takes. open()
 * scripts the record's handler first and the replies to later windows second, and only then shows
 * the form, so a test's second lambda has already run when its first one acts inside the modal
 * window. choose() answers the drug search and stored() flattens the admission's rows into strings
 * to compare. The cases share the table, the script and the modStart globals, so a test that
 * counts rows or messages has to clear them between its cases.
 */
#include "records/RecordsFixture.h"

#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberKind.h"
#include "records/frmMedicationRecord.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The full name a search puts in the name box when item 200301 is picked. The tests type only
// "FURO", so finding this text in the box proves that the pick reached the form.
const QString kFurosemide = QStringLiteral("FUROSEMIDE 20 MG/2 ML AMPULE");

/// The medication record of DRUMMOND with the drug components of the
/// start-up; the pick list answers with the code `picking` names.
class MedicationRecordTest : public RecordsTest
{
protected:
    // The base fixture is constructed before this body runs, so its connection is ready to be
    // handed to both components. They live in globals of modStart, which is why each test builds
    // its own pair.
    MedicationRecordTest()
    {
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(db.connection());
        modStart::DrugListCSR = std::make_shared<clsListDrugs>();
        modStart::DrugListCSR->InitConnection(db.connection());
        // The clock as some earlier window last read it: the record's
        // moments are the server's own (10:00), never this one.
        modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30));
    }

    // Runs before the base fixture is torn down, so this fixture's shared pointers to components
    // holding the test's connection are let go while that connection still exists, and the next
    // test does not inherit them.
    ~MedicationRecordTest() override
    {
        modStart::Drug.reset();
        modStart::DrugListCSR.reset();
    }

    /// The next pick list chooses the item `code`, or none for an empty one.
    void choose(const QString &code)
    {
        // The code is captured by value because the handler runs later, when the search opens the
        // list, and by then choose() has returned.
        script.onModal(QStringLiteral("frmCodeSearch"), [code](QDialog &dialog) {
            // The cast is unchecked and relies on the window name given to onModal: only a
            // frmCodeSearch may be shown under that name.
            auto &list = static_cast<frmCodeSearch &>(dialog);
            for (int row = 0; row < list.Rows().recordCount(); ++row) {
                // Column 1 of the list's recordset holds the code. The test for an empty code
                // keeps a row with a blank code from counting as a match when the caller wants
                // nothing picked.
                if (!code.isEmpty() && list.Rows().value(row, 1).toString() == code) {
                    // The grid runs one row ahead of the recordset: record 0 is selected as grid
                    // row 1, record 4 as grid row 5.
                    list.grdList->setRow(row + 1);
                    list.cmdSelect->click();
                    // Leaves here so that Cancel below is not clicked as well on a list that has
                    // just been answered.
                    return;
                }
            }
            // Reached for an empty code, but also for a code the list does not hold. A wrong code
            // in a test therefore shows up later, as a name that was not found, and not here.
            list.cmdCancel->click();
        });
    }

    // Shows the record for the fixture's patient and returns once it is closed. `act` works on the
    // open form; `expect` queues the replies to the windows that `act` will cause, and may be left
    // out when there are none or when `act` queues them itself.
    void open(const std::function<void(frmMedicationRecord &)> &act, const std::function<void()> &expect = {})
    {
        script.onModal(QStringLiteral("frmMedicationRecord"),
                       [&](QDialog &form) {
                           act(static_cast<frmMedicationRecord &>(form));
                           // An ASSERT that fails inside `act` returns from `act` alone, so the
                           // form is still closed here and the test does not hang in its modal
                           // loop. This also runs after an `act` that has closed the form itself.
                           closeUnasked(form);
                       });
        // Queued after the record's own handler, in the order the windows appear: the record, then
        // the pick list, the question and the message.
        if (expect)
            expect();
        frmMedicationRecord &record = ui::form<frmMedicationRecord>();
        // The patient has to be set before the form is shown, because the scripted handler starts
        // working on it from inside showModal.
        record.setPatient(patient);
        ui::showModal(record);
    }

    /// The admission's rows: "category|code|name|dosage|date|time|site|TBS|2.5|5|10|glass|hosp|user".
    QStringList stored()
    {
        // The order of the columns below is a contract with the tests: they compare whole joined
        // rows, read fields 4 and 5 as date and time, and match the start "1|200301|" as category
        // and code.
        QStringList rows;
        const db::Recordset all =
            db.rows(QStringLiteral("STATION..tbNurseMedicationRecord"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        for (int r = 0; r < all.recordCount(); ++r) {
            QStringList fields;
            for (const char *column : {"Category", "ItemID", "ItemName", "Dosage", "ProcessDate", "ProcessTime", "Site", "TBS",
                                       "TwoPtFiveCC", "FiveCC", "TenCC", "MedGlass", "Hospnum", "UserID"}) {
                const QVariant value = all.value(r, QLatin1String(column));
                // NULL is spelled out so that it differs from empty text. A saved oral row shows
                // both: its site reads "NULL", while the 5CC and 10CC left blank read as nothing
                // between the bars.
                fields << (value.isNull() ? QStringLiteral("NULL") : value.toString());
            }
            rows << fields.join(u'|');
        }
        return rows;
    }
};

// An entry begun before midnight and saved after it: the date and time
// stored are the server's as she saves (the boxes, untouched, have moved on
// with the clock), or the moment she set herself; the saved section then
// starts again at the server's now.
TEST_F(MedicationRecordTest, AnEntrySavedAfterMidnightIsStoredAtTheSavesMomentOrHers)
{
    struct Case
    {
        const char *name;
        // 0 is the parenteral section and 1 the oral one, which is also the index into
        // cmdSearchDrugs. The Category stored is one higher, "1" or "2".
        int section;
        QTime set;            // set by hand in the time box (invalid: untouched)
        const char *date;     // stored
        const char *time;
    };
    // The clock starts at 23:59:30 on the 19th and moves on 60 seconds, so an untouched entry is
    // stored at 00:00:30 on the 20th, written "12:00:30 AM". The time set by hand, 23:50, keeps
    // the 19th it was set on and is written "11:50:00 PM".
    const Case cases[] = {
        {"parenteral, untouched", 0, {}, "12/20/2026", "12:00:30 AM"},
        {"oral, untouched", 1, {}, "12/20/2026", "12:00:30 AM"},
        {"parenteral, the time set by hand", 0, QTime(23, 50), "12/19/2026", "11:50:00 PM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one row, so the row of the case before has to go first.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMedicationRecord"));
        // Set before the form opens, since the date and time boxes are expected to show this
        // moment as soon as the handler runs.
        serverClock.set(QDateTime(QDate(2026, 12, 19), QTime(23, 59, 30)));
        script.clearShown();
        open([&](frmMedicationRecord &record) {
            const bool parenteral = c.section == 0;
            ui::DatePicker *date = parenteral ? record.DTParDate : record.DTOralDate;
            ui::DatePicker *time = parenteral ? record.DTParTime : record.DTOralTime;
            EXPECT_EQ(date->Value().date(), QDate(2026, 12, 19));
            EXPECT_EQ(time->Value().time(), QTime(23, 59, 30));
            QLineEdit *name = parenteral ? record.txtParDrugsDetails[0] : record.txtOralDrugsDetails[0];
            QTest::keyClicks(name, QStringLiteral("FURO"));
            record.cmdSearchDrugs[c.section]->click();
            (parenteral ? record.txtParDrugsDetails[1] : record.txtOralDrugsDetails[1])->setText(QStringLiteral("20 MG"));
            record.cmbListSite->setEditText(QStringLiteral("RD"));
            // A default QTime is invalid, which marks the untouched cases. The date part is taken
            // from the box, so only the time changes and the entry stays on the 19th.
            if (c.set.isValid())
                time->setValue(QDateTime(time->Value().date(), c.set));
            // The jump comes after the entry is filled and before Save, so that midnight falls
            // between the two.
            serverClock.jump(60);
            (parenteral ? record.cmdSaveParDrugs : record.cmdSaveOralDrugs)->click();
            // Holds for the time set by hand as well: her moment belongs to the entry just saved
            // and is not carried over to the next one.
            EXPECT_EQ(date->Value().date(), QDate(2026, 12, 20)) << "the next entry starts at the server's now";
            EXPECT_EQ(time->Value().time(), QTime(0, 0, 30));
        }, [&] {
            choose(QStringLiteral("200301"));
            // Yes goes to the question whether the entries are correct, OK to the message after
            // the save.
            script.answer(ui::vbYes).answer(ui::vbOK);
        });
        ASSERT_EQ(stored().size(), 1);
        const QStringList row = stored().first().split(u'|');
        EXPECT_EQ(row.at(4), QLatin1String(c.date));
        EXPECT_EQ(row.at(5), QLatin1String(c.time));
        signAs(validatingNurse);
    }
}

// Each section's save: what it needs, the drug that must come from the
// search, and the one row a save writes.
TEST_F(MedicationRecordTest, SaveChecksTheSectionAndWritesOneRow)
{
    // How the name box came by its text. Searched picks the item; Typed never opens the list;
    // EditedAfterSearch picks the item and then types " X" behind its name; NothingPicked opens
    // the list and cancels it.
    enum Drug { Searched, Typed, EditedAfterSearch, NothingPicked };
    struct Case
    {
        const char *name;
        int section;
        Drug drug;
        const char *dosage;
        const char *site;
        const char *message; // the refusal, or "" for a save
        const char *row;
    };
    // In the parenteral row, "1.5|2|||3" is TBS 1.5, 2.5CC 2, 5CC and 10CC left blank, and glass
    // 3, followed by the hospital number and the signing user. The time is 10:00:00 AM from the
    // server; 9:45:30 would mean that modStart::ServerDate had been used.
    const Case cases[] = {
        {"parenteral", 0, Searched, "20 MG IV", "RD", "",
         "1|200301|FUROSEMIDE 20 MG/2 ML AMPULE|20 MG IV|12/12/2026|10:00:00 AM|RD|1.5|2|||3|00334801|10457"},
        {"oral needs no site", 1, Searched, "1 AMP", "", "",
         "2|200301|FUROSEMIDE 20 MG/2 ML AMPULE|1 AMP|12/12/2026|10:00:00 AM|NULL|1.5|2|||3|00334801|10457"},
        {"parenteral without a site", 0, Searched, "20 MG IV", "", "Please complete the fields.", ""},
        {"oral without a dosage", 1, Searched, "", "", "Please complete the fields.", ""},
        {"a name typed without a search", 0, Typed, "20 MG IV", "LG", "Drug not found. Please search the drug.", ""},
        {"a name changed after the search", 1, EditedAfterSearch, "1 AMP", "", "Drug not found. Please search the drug.", ""},
        {"a search that picked nothing", 0, NothingPicked, "20 MG IV", "LG", "Drug not found. Please search the drug.", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMedicationRecord"));
        script.clearShown();
        // An empty message starts with the terminating zero, so this is true for just the cases
        // that expect no refusal.
        const bool saves = !*c.message;
        open([&](frmMedicationRecord &record) {
            QLineEdit *name = c.section == 0 ? record.txtParDrugsDetails[0] : record.txtOralDrugsDetails[0];
            QLineEdit *dosage = c.section == 0 ? record.txtParDrugsDetails[1] : record.txtOralDrugsDetails[1];
            QLineEdit *tbs = c.section == 0 ? record.txtParDrugsTBS : record.txtOralDrugsTBS;
            QLineEdit *twoAndHalf = c.section == 0 ? record.txtParDrugs2Pt5CC : record.txtOralDrugs2Pt5CC;
            QLineEdit *glass = c.section == 0 ? record.txtParDrugsMedGlass : record.txtOralDrugsMedGlass;
            QTest::keyClicks(name, QStringLiteral("FURO"));
            // Enter in the name searches as the button does (the oral
            // section's cases search by Enter).
            if (c.drug != Typed && c.section == 0)
                record.cmdSearchDrugs[c.section]->click();
            else if (c.drug != Typed)
                QTest::keyClick(name, Qt::Key_Return);
            // Only a pick replaces the typed "FURO" with the full name, so the check is left out
            // for the cases without one.
            if (c.drug == Searched || c.drug == EditedAfterSearch) {
                EXPECT_EQ(name->text(), kFurosemide);
            }
            // The keys land behind the name found, so the box no longer holds the name that
            // belongs to the code, and the save must refuse it although a search did succeed.
            if (c.drug == EditedAfterSearch)
                QTest::keyClicks(name, QStringLiteral(" X"));
            dosage->setText(QLatin1String(c.dosage));
            record.cmbListSite->setEditText(QLatin1String(c.site));
            QTest::keyClicks(tbs, QStringLiteral("1.5"));
            twoAndHalf->setText(QStringLiteral("2"));
            glass->setText(QStringLiteral("3"));
            (c.section == 0 ? record.cmdSaveParDrugs : record.cmdSaveOralDrugs)->click();
            if (saves) {
                // The form is emptied for the next entry; the drug found stays.
                EXPECT_TRUE(name->text().isEmpty());
                EXPECT_TRUE(dosage->text().isEmpty());
                EXPECT_TRUE(tbs->text().isEmpty());
                EXPECT_TRUE(record.cmbListSite->currentText().isEmpty());
                // The code outlives the emptied name box. The fault sweep at the end of these
                // tests relies on it to refill the section without a second search.
                EXPECT_EQ(record.itemCode(c.section), QStringLiteral("200301"));
            } else {
                EXPECT_EQ(dosage->text(), QLatin1String(c.dosage)) << "the entries stay";
            }
        }, [&] {
            // The Typed case opens no list, and a handler queued for it would stay behind
            // unanswered.
            if (c.drug != Typed)
                choose(c.drug == NothingPicked ? QString() : QStringLiteral("200301"));
            // A save shows two boxes, the question and then the message, so Yes must be queued
            // before OK. A refusal shows one box and needs the OK alone.
            if (saves)
                script.answer(ui::vbYes);
            script.answer(ui::vbOK);
        });
        EXPECT_EQ(script.messages().last(), saves ? QStringLiteral("Record updated.") : QLatin1String(c.message));
        EXPECT_EQ(stored(), saves ? QStringList{QLatin1String(c.row)} : QStringList{});
        // Each saving case expects 1, not a running total, and a refused save must not get as far
        // as the signature.
        EXPECT_EQ(validations(), saves ? 1 : 0);
        signAs(validatingNurse);
    }
}

// No to the question, or a signature abandoned and then given up, writes
// nothing and keeps the entry.
TEST_F(MedicationRecordTest, NoAnswerOrNoSignatureWritesNothing)
{
    for (const bool signatureAbandoned : {false, true}) {
        SCOPED_TRACE(signatureAbandoned ? "signature abandoned" : "No to the question");
        // An empty user stands for a signature window left without signing; the other pass has a
        // valid signer ready who must never be asked.
        signAs(signatureAbandoned ? QString() : QStringLiteral("10457"));
        open([&](frmMedicationRecord &record) {
            QTest::keyClicks(record.txtOralDrugsDetails[0], QStringLiteral("FURO"));
            record.cmdSearchDrugs[1]->click();
            record.txtOralDrugsDetails[1]->setText(QStringLiteral("1 AMP"));
            record.cmdSaveOralDrugs->click();
            EXPECT_EQ(record.txtOralDrugsDetails[0]->text(), kFurosemide);
        }, [&] {
            choose(QStringLiteral("200301"));
            // The first pass ends at the question with No. The second says Yes there, abandons the
            // signature and then answers No when asked whether she still wants to save.
            script.answer(signatureAbandoned ? ui::vbYes : ui::vbNo);
            if (signatureAbandoned)
                script.answer(ui::vbNo);
        });
        EXPECT_TRUE(stored().isEmpty());
    }
    // Read after the loop, so it is the last message of the second pass, the one with the
    // abandoned signature.
    EXPECT_EQ(script.messages().last(), QStringLiteral("Invalid user information. \r\nDo you really want to save this transaction?"));
}

// A measure is typed or pasted alike, in hundredths (1.5 TBS, 1.25 of a
// 2.5CC syringe): a key its kind cannot take is refused where it stands and
// nothing after it joins.
TEST_F(MedicationRecordTest, MeasureBoxesTakeHundredthsTypedOrPasted)
{
    // The rows with false go in key by key and stop at the first key refused: "12345" leaves "12"
    // because 123 would pass 100, and "1.255" leaves "1.25". The rows with true go in whole or not
    // at all: "10000" and "0.125" leave the box empty, while " 5" is taken with its space.
    const BoxEntry cases[] = {
        {false, "ab2x", ""},   {false, "12345", "12"}, {false, "1.5", "1.5"}, {false, "-3", ""},
        {false, "1.25", "1.25"}, {false, "1.255", "1.25"}, {false, "2 0", "2 "},  {true, "ab2x", ""},    {true, "25", "25"},
        {true, "10000", ""},   {true, "1e3", ""},     {true, " 5", " 5"},    {true, "1.5", "1.5"},
        {false, "1.2.3", "1.2"}, {true, "100", "100"}, {true, "1,5", ""}, {true, "0.125", ""},
    };
    open([&](frmMedicationRecord &record) {
        // The five measures of both sections, ten boxes in all, since they have to keep the same
        // rule. A measure added to the form needs adding here to be covered.
        const QList<QLineEdit *> measures{record.txtParDrugsTBS,  record.txtParDrugs2Pt5CC,  record.txtParDrugs5CC,
                                          record.txtParDrugs10CC, record.txtParDrugsMedGlass, record.txtOralDrugsTBS,
                                          record.txtOralDrugs2Pt5CC, record.txtOralDrugs5CC, record.txtOralDrugs10CC,
                                          record.txtOralDrugsMedGlass};
        for (const BoxEntry &c : cases)
            for (QLineEdit *box : measures)
                expectBoxTakes(box, c);
    });
}

// A count that got past its box (set by code, or typed under a higher
// limit than the hospital's) is refused at the save with a message naming
// the box, before the question and the signature: nothing is written and
// the entry stays.
TEST_F(MedicationRecordTest, SaveRefusesACountThatIsNoneOfTheBoxes)
{
    struct Case
    {
        int section;
        // The object name of the box, which findChild looks up, so the widget has to carry the
        // same name as its member.
        const char *box;
        const char *value;
        double limit; // the hospital's limit of a quantity
        const char *message;
    };
    // The measures are no billed quantities: the hospital's limit of one
    // (here 50) never bounds them.
    const Case cases[] = {
        {0, "txtParDrugsTBS", "ab2x", 9999, "Please enter the TBS as a measure from 0.01 to 100 with at most two decimals."},
        {1, "txtOralDrugs2Pt5CC", "1.255", 9999, "Please enter the 2.5CC as a measure from 0.01 to 100 with at most two decimals."},
        {0, "txtParDrugs10CC", "99999999999999999999", 9999,
         "Please enter the 10CC as a measure from 0.01 to 100 with at most two decimals."},
        {1, "txtOralDrugsMedGlass", "0", 9999, "Please enter the Med. Glass as a measure from 0.01 to 100 with at most two decimals."},
        {0, "txtParDrugs5CC", "175", 50, "Please enter the 5CC as a measure from 0.01 to 100 with at most two decimals."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        // Set before the form opens. The case with 50 enters 175 and still expects a message that
        // ends the range at 100, which shows that the limit plays no part.
        ui::setHospitalLimits({c.limit, 99999999.99});
        script.clearShown();
        open([&](frmMedicationRecord &record) {
            QLineEdit *name = c.section == 0 ? record.txtParDrugsDetails[0] : record.txtOralDrugsDetails[0];
            QTest::keyClicks(name, QStringLiteral("FURO"));
            record.cmdSearchDrugs[c.section]->click();
            (c.section == 0 ? record.txtParDrugsDetails[1] : record.txtOralDrugsDetails[1])->setText(QStringLiteral("1 AMP"));
            record.cmbListSite->setEditText(QStringLiteral("RD"));
            // A name that finds nothing ends this lambda at the ASSERT, before the null pointer is
            // used.
            auto *box = record.findChild<QLineEdit *>(QLatin1String(c.box));
            ASSERT_NE(box, nullptr);
            // QLineEdit's setText is not held back by a validator or by key handling, so the bad
            // value reaches the save, whose own check is tested here.
            box->setText(QLatin1String(c.value));
            (c.section == 0 ? record.cmdSaveParDrugs : record.cmdSaveOralDrugs)->click();
            EXPECT_EQ(box->text(), QLatin1String(c.value)) << "the entry stays";
            EXPECT_EQ(name->text(), kFurosemide);
        }, [&] {
            choose(QStringLiteral("200301"));
            // No Yes is queued, because the question must not come up after a refusal.
            script.answer(ui::vbOK);
        });
        // last() needs a list that is not empty, so a missing message has to stop the test here.
        ASSERT_FALSE(script.messages().isEmpty());
        EXPECT_EQ(script.messages().last(), QLatin1String(c.message));
        EXPECT_EQ(script.messages().size(), 1) << "no question after the refusal";
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_EQ(validations(), 0);
    }
    // The limits are set outside the fixture and outlive the test; without this the 50 of the last
    // case would carry over into later tests.
    ui::setHospitalLimits({});
}

// The row is inserted straight into the table and no entry is made in the window, so the sheet
// must draw on what is stored for the admission. Category "1" has to come out under the heading
// PARENTERAL DRUGS.
TEST_F(MedicationRecordTest, PrintShowsTheAdmissionsSheetSavedOrNot)
{
    db.insert(QStringLiteral("STATION..tbNurseMedicationRecord"),
              QVariantMap{{QStringLiteral("Hospnum"), patient.HospNum}, {QStringLiteral("IDNum"), patient.IdNum},
                          {QStringLiteral("ItemID"), QStringLiteral("200301")}, {QStringLiteral("ItemName"), kFurosemide},
                          {QStringLiteral("Dosage"), QStringLiteral("20 MG IV")}, {QStringLiteral("Category"), QStringLiteral("1")},
                          {QStringLiteral("ProcessDate"), QStringLiteral("12/11/2026")}, {QStringLiteral("Site"), QStringLiteral("RD")},
                          {QStringLiteral("UserID"), QStringLiteral("10231")}});
    // The directory is deleted when this object goes, so the PDF is turned into text while it
    // exists and only the text is checked at the end.
    QTemporaryDir dir;
    QString text;
    open([&](frmMedicationRecord &record) { record.cmdPrint->click(); }, [&] {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Medication Sheet"));
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            // Written while the viewer is still open, from the report that modStart::Report holds
            // at that moment.
            report::writePdf(*modStart::Report, pdf);
            text = pdfText(pdf);
        });
    });
    for (const char *expected : {"DRUMMOND, ALASTAIR IAN", "2610439", "PARENTERAL DRUGS", "FUROSEMIDE 20 MG/2 ML AMPULE",
                                 "20 MG IV", "HARPER, ELLEN"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

} // namespace

// "Record updated." leaves both sections empty, the oral one as the
// parenteral one: a second Save of the same entry is refused, so it is
// stored once, and the emptied form closes without the leave question.
TEST_F(MedicationRecordTest, ASavedEntryIsClearedAndNotSavedTwice)
{
    for (const int section : {1, 0}) {
        SCOPED_TRACE(section == 1 ? "oral" : "parenteral");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMedicationRecord"));
        script.clearShown();
        open([&](frmMedicationRecord &record) {
            const bool oral = section == 1;
            QLineEdit *name = oral ? record.txtOralDrugsDetails[0] : record.txtParDrugsDetails[0];
            // The dosage comes first and the five measures follow in the form's order, so one loop
            // can fill the measures and another can check all six boxes.
            const std::array<QLineEdit *, 6> boxes =
                oral ? std::array<QLineEdit *, 6>{record.txtOralDrugsDetails[1], record.txtOralDrugsTBS,
                                                  record.txtOralDrugs2Pt5CC, record.txtOralDrugs5CC,
                                                  record.txtOralDrugs10CC, record.txtOralDrugsMedGlass}
                     : std::array<QLineEdit *, 6>{record.txtParDrugsDetails[1], record.txtParDrugsTBS,
                                                  record.txtParDrugs2Pt5CC, record.txtParDrugs5CC,
                                                  record.txtParDrugs10CC, record.txtParDrugsMedGlass};
            QTest::keyClicks(name, QStringLiteral("FURO"));
            record.cmdSearchDrugs[section]->click();
            QTest::keyClicks(boxes[0], QStringLiteral("1 TAB"));
            // Each measure gets its own index as its value: TBS 1, 2.5CC 2, 5CC 3, 10CC 4 and Med.
            // Glass 5, all within the range a save accepts.
            for (std::size_t m = 1; m < boxes.size(); ++m)
                QTest::keyClicks(boxes[m], QString::number(m));
            if (!oral)
                record.cmbListSite->setEditText(QStringLiteral("RD"));
            QPushButton *save = oral ? record.cmdSaveOralDrugs : record.cmdSaveParDrugs;
            save->click();
            EXPECT_TRUE(name->text().isEmpty());
            for (QLineEdit *box : boxes)
                EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
            // The second Save meets an empty section and is refused for incomplete fields, which
            // takes the last OK queued below. Had anything stayed in the boxes, the entry could
            // have been stored again.
            save->click();
            record.cmdClose->click();
            EXPECT_FALSE(record.isVisible()) << "nothing typed is left to ask about";
        }, [&] {
            choose(QStringLiteral("200301"));
            script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbOK);
        });
        // The exact list matters: a second question would mean that the second Save went ahead,
        // and a fourth message that Close asked about leaving.
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are the entries are all correct?"),
                                                  QStringLiteral("Record updated."),
                                                  QStringLiteral("Please complete the fields.")}));
        EXPECT_EQ(stored().size(), 1);
    }
}

// Each section is saved on its own: the save of one stores its row and
// empties it, and what is typed in the other stays there, still unsaved,
// so that Close asks over it.
TEST_F(MedicationRecordTest, SavingOneSectionKeepsTheOthersTypingUnsaved)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    for (const int section : {0, 1}) {
        SCOPED_TRACE(section == 1 ? "oral saved" : "parenteral saved");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMedicationRecord"));
        script.clearShown();
        // Noted inside the handler while the form is open and checked after open() returns.
        QStringList keptAfterSave;
        bool keptAfterNo = false;
        bool left = false;
        open([&](frmMedicationRecord &record) {
            const bool oral = section == 1;
            // The other section: a dose and a measure typed, and for the
            // parenteral drugs their site.
            QLineEdit *otherDose = oral ? record.txtParDrugsDetails[1] : record.txtOralDrugsDetails[1];
            QLineEdit *otherMeasure = oral ? record.txtParDrugsTBS : record.txtOralDrugsTBS;
            QTest::keyClicks(otherDose, QStringLiteral("500 MG"));
            QTest::keyClicks(otherMeasure, QStringLiteral("2"));
            // The site belongs to the parenteral section. It must survive as "LG" when the oral
            // section is saved, and be emptied from "RD" when the parenteral one is.
            if (oral)
                record.cmbListSite->setEditText(QStringLiteral("LG"));
            // This section, saved.
            QLineEdit *name = oral ? record.txtOralDrugsDetails[0] : record.txtParDrugsDetails[0];
            QTest::keyClicks(name, QStringLiteral("FURO"));
            record.cmdSearchDrugs[section]->click();
            (oral ? record.txtOralDrugsDetails[1] : record.txtParDrugsDetails[1])->setText(QStringLiteral("1 AMP"));
            if (!oral)
                record.cmbListSite->setEditText(QStringLiteral("RD"));
            (oral ? record.cmdSaveOralDrugs : record.cmdSaveParDrugs)->click();
            EXPECT_TRUE(name->text().isEmpty()) << "the saved section is emptied";
            keptAfterSave = {otherDose->text(), otherMeasure->text(), record.cmbListSite->currentText()};
            // Answered No, so the form must stay open with its typing; the second Close below is
            // answered Yes and leaves.
            record.cmdClose->click();
            keptAfterNo = record.isVisible() && otherDose->text() == QLatin1String("500 MG");
            record.cmdClose->click();
            left = !record.isVisible();
        }, [&] {
            choose(QStringLiteral("200301"));
            // Yes and OK belong to the save, No and Yes to the two Close clicks, in that order.
            script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbNo).answer(ui::vbYes);
        });
        EXPECT_EQ(keptAfterSave, (QStringList{QStringLiteral("500 MG"), QStringLiteral("2"),
                                              section == 1 ? QStringLiteral("LG") : QString()}));
        EXPECT_TRUE(keptAfterNo);
        EXPECT_TRUE(left);
        EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Are the entries are all correct?"),
                                                  QStringLiteral("Record updated."), question, question}));
        // One row, of the saved section only.
        const QStringList rows = stored();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].startsWith(section == 1 ? QStringLiteral("2|200301|") : QStringLiteral("1|200301|")))
            << rows[0].toStdString();
    }
}

// An oral entry saved while the database fails under it: stored once and
// the section emptied, or nothing stored and the entry still in its boxes.
TEST_F(MedicationRecordTest, AnEntryIsToldAsItsSaveEndedAndStoredOnce)
{
    // The whole sweep runs in one opening of the form, so the code found by the first search is
    // still there for the later attempts.
    open([&](frmMedicationRecord &record) {
        QLineEdit *name = record.txtOralDrugsDetails[0];
        QLineEdit *dosage = record.txtOralDrugsDetails[1];
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Medication record");
        kind.fill = [&] {
            // The drug is searched once; the name of the drug found stays
            // its name after a save empties the box.
            if (record.itemCode(1).isEmpty()) {
                // Queued here and not through open(), because only the first fill opens the list.
                choose(QStringLiteral("200301"));
                QTest::keyClicks(name, QStringLiteral("FURO"));
                record.cmdSearchDrugs[1]->click();
            } else {
                // It has to be exactly the name found; a different one is refused as a drug not
                // found, and the sweep would then test that refusal instead of the save.
                name->setText(kFurosemide);
            }
            dosage->setText(QStringLiteral("1 AMP"));
        };
        kind.clickSave = [&] { record.cmdSaveOralDrugs->click(); };
        // Only the question is answered here, with Yes; for every other box the 0 names no button.
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text == QLatin1String("Are the entries are all correct?") ? int(ui::vbYes) : 0;
        };
        // Counts the rows really in the table, so an attempt that stores its entry twice, or
        // stores it and reports a failure, can be told from one that ended well.
        kind.written = [&] { return int(stored().size()); };
        kind.typingKept = [&] { return name->text() == kFurosemide && dosage->text() == QLatin1String("1 AMP"); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}
