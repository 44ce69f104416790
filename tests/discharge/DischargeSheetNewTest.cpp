// The New discharge sheet: its width by tab and setting, the header and the
// added fields it shows, what its save stores (the changed flag, the added
// fields, the medicines and appointments) or leaves untouched when a write
// fails, the follow-up doctor's search and the printed sheet.

#include "discharge/DischargeFixture.h"
#include "support/ReportFixture.h"
#include "support/OpeningFaults.h"
#include "support/SaveFaults.h"

#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "discharge/DischargeSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "support/FaultSeam.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>

// Named apart: the sheets' tests share one translation unit.
namespace dischargeSheetNewTest {

using Sheet = frmDCRInstructionMedicationSheetNew;

// The admission that secondPatient() inserts. Tests pass it to open(), stored() and the other
// readers, whose default is the first patient's kIdNum.
const QString kSecondIdNum = QStringLiteral("2619002");

// Base of the tests below. Each test gets a new fixture, so the rows, settings and scripted
// answers set up here are in place before its body runs; a test that needs a stored sheet or a
// second admission adds it with storedSheet() or secondPatient().
class DischargeSheetNewTest : public DischargeTest
{
protected:
    DischargeSheetNewTest()
    {
        // Set before a sheet is opened. The file number and birth date written next are the values
        // the header test and the printed sheet look for, so changing them here means changing
        // them there.
        setting(QStringLiteral("NewDischargeMedication"), true);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FileNum = 'MR-0451', BirthDate = '1961-03-09' "
                               "WHERE HospNum = ?"),
                {kHospNum});
        // The same kind of discharge notice that secondPatient() gives the other admission; open()
        // expects to find both in the sheet's list. Its day, 2026-12-12, is also the one the tests
        // expect as the server's day.
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-12 08:00:00"}});
    }

    /// Opens the sheet from the patient list (no patient) or from a
    /// discharge order; `inside` works it while it is shown.
    void withSheet(const std::optional<PatientInWork> &patient, const std::function<void(Sheet &)> &inside)
    {
        // Expectations inside `inside` run only if the dialog comes up. Without this flag, a sheet
        // that never opened would let a test pass with nothing checked.
        bool shown = false;
        script.onModal(QStringLiteral("frmDCRInstructionMedicationSheetNew"), [&](QDialog &form) {
            // `inside` may save and so close the sheet. The guarded pointer turns null if the
            // dialog is destroyed, where a plain one would be left dangling when handed to
            // putAway().
            const QPointer<QDialog> alive(&form);
            shown = true;
            // The cast is unchecked and rests on the name given to onModal(): the handler must be
            // registered under the name of this very form.
            inside(static_cast<Sheet &>(form));
            putAway(alive);
        });
        // The handler is registered first because the sheet is worked while this call is running.
        // It captures locals by reference, so it has to run before withSheet() returns; `shown` is
        // therefore read only after this line.
        discharge::ShowDischargeSheet(patient, true);
        EXPECT_TRUE(shown) << "the New sheet did not open";
    }

    // Opens an admission as a double click in the list does. The double-click handler takes no
    // argument and works on the grid's current row, so the row is set first. A missing admission
    // is recorded as a failure but does not stop the test, so later expectations then run on
    // whatever the sheet shows.
    static void open(Sheet &sheet, const QString &idNum)
    {
        // Row 0 holds the headings, so the search starts at 1; the admission number stands in
        // column 1.
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r) {
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == idNum) {
                sheet.mshFlexDcrList->setRow(r);
                sheet.mshFlexDcrList_DblClick();
                return;
            }
        }
        ADD_FAILURE() << idNum.toStdString() << " is not listed";
    }

    /// The test patient's stored sheet with every added field, two
    /// medicines and a return appointment.
    void storedSheet()
    {
        // These values are the baseline the other tests compare with. A save that should change
        // nothing must leave "REST AT HOME", "LOW SALT" and the free-text medicines as they are
        // here, and UserID must stay 10457.
        db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                  QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "FREE TEXT OF OLD"},
                              {"CheckUpTo", "CRUZ, JUAN"}, {"CheckUpInOn", "2026-12-19 00:00:00"}, {"UserID", "10457"},
                              {"UpdatedBy", "10457"}, {"Diet", "LOW SALT"}, {"FoodAllergy", "SHRIMP"},
                              {"DrugAllergy", "PENICILLIN"}, {"AgencyReferral", "HOME CARE AGENCY"},
                              {"Activity", "WALKS WITH CANE"}});
        // The two rows differ in the drug alone, and the insert order matters: storedDrugs()
        // returns AMOXICILLIN first, then PARACETAMOL, and the grid shows them as rows 1 and 2
        // under its heading.
        for (const char *drug : {"AMOXICILLIN 500 MG CAP", "PARACETAMOL 500 MG TAB"})
            db.insert(QStringLiteral("STATION..tbNurseDischargeMedications"),
                      QVariantMap{{"IDNum", kIdNum}, {"Drug", drug}, {"Dose", "1 CAP"}, {"Frequency", "TID"},
                                  {"Duration", "7 DAYS"}, {"Remarks", "AFTER MEALS"}});
        // The appointment's date is given as the text 12/19/2026, and the print test looks for
        // exactly that text. The doctor's code D0101 comes back in column 7 of the consultation
        // grid.
        db.insert(QStringLiteral("STATION..tbNurseDischargeReturnAppointment"),
                  QVariantMap{{"Idnum", kIdNum}, {"Doctor", "CRUZ, JUAN"}, {"Specialization", "PULMONOLOGY"},
                              {"Clinic", "OPD 3"}, {"AppointmentDate", "12/19/2026"}, {"DoctorID", "D0101"}});
    }

    /// A second patient of the ward, due for discharge, with no sheet.
    void secondPatient()
    {
        // No file number and no birth date are given, so the header test can demand empty boxes
        // for this patient after the first one filled them.
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{"HospNum", "00999002"}, {"LastName", "SANTOS"}, {"FirstName", "LUIS"}, {"Sex", "M"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{"IDNum", kSecondIdNum}, {"HospNum", "00999002"}, {"AdmDate", "2026-12-09 14:00:00"},
                              {"RoomID", "307"}});
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kSecondIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-12 08:00:00"}});
    }

    // The expected widths of the layouts are written in twips while Qt reports pixels, so the
    // measured width is converted with the same function as the limits it is compared with.
    static int widthTwips(const Sheet &sheet) { return ui::pixelsToTwipsX(sheet.width()); }

    /// Puts a row into a grid as typed: cells from column 1 on.
    static void typeRow(ui::FlexGrid *grid, int row, const QStringList &cells)
    {
        // Rows() counts the heading row, so grid row 3 needs four rows. The grid only grows, and
        // cells past the end of `cells` keep what they held: typing three cells over a stored
        // medicine leaves its later columns, such as the remarks in column 11, in place.
        if (grid->Rows() <= row)
            grid->setRows(row + 1);
        grid->setTextMatrix(row, 0, QString::number(row));
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(row, c + 1, cells[c]);
    }

    // Queries the table at each call, so a test sees what was really stored and not what a sheet
    // still holds.
    db::Recordset stored(const QString &idNum = kIdNum)
    {
        return db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {idNum});
    }

    QStringList storedDrugs(const QString &idNum = kIdNum)
    {
        QStringList drugs;
        // Ordered by RowID, which is the order the table keeps its rows in and not necessarily the
        // order they were entered. The test with the reversed tables relies on this difference.
        const db::Recordset rows = db.connection().query(
            QStringLiteral("SELECT Drug FROM STATION..tbNurseDischargeMedications WHERE IDNum = ? ORDER BY RowID"), {idNum});
        for (int r = 0; r < rows.recordCount(); ++r)
            drugs << rows.value(r, 0).toString();
        return drugs;
    }

    int storedAppointments(const QString &idNum = kIdNum)
    {
        return db.count(QStringLiteral("STATION..tbNurseDischargeReturnAppointment"), "Idnum = ?", {idNum});
    }

    // The texts of the dialogs the script has recorded. They add up over several saves, so a test
    // that counts messages per case must call clearShown() before each one.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            texts << shown.text;
        return texts;
    }
};

// Walks list, sheet, plan and back to the list in one window, once for each layout, because the
// last width depends on the tab that was left: the default layout keeps the plan's width, the wide
// one returns to its own.
TEST_F(DischargeSheetNewTest, TheFormsWidthFollowsTheTabAndTheWideLayoutSetting)
{
    struct Case
    {
        const char *name;
        bool wide;
        int onList, onSheet, onPlan, backOnList;  ///< -1: keeps the plan's width
    };
    // The default layout's list width, given in pixels and converted. Where a pixel is 15 twips,
    // 1180 pixels make 17700; computing it keeps the expectation right at other scalings.
    const int designed = ui::pixelsToTwipsX(1180);
    const Case cases[] = {
        {"default layout", false, designed, 16395, 10740, -1},
        {"wide layout", true, 20565, 20565, 10740, 20565},
    };
    for (const Case &c : cases) {
        // Set before the sheet opens, since the first width is checked as soon as it is shown.
        setting(QStringLiteral("NewDischargeMedicationV2"), c.wide);
        withSheet(std::nullopt, [&](Sheet &sheet) {
            // Never narrower than its controls need: the home care plan's
            // boxes take more than the plan's width at the program's font.
            const auto shown = [&](int twips) { return qMax(twips, ui::pixelsToTwipsX(sheet.minimumWidth())); };
            EXPECT_EQ(widthTwips(sheet), shown(c.onList)) << c.name;
            // Opening an admission from the list also moves to tab 1, so the next width is the
            // sheet tab's without an explicit setTab().
            open(sheet, kIdNum);
            EXPECT_EQ(sheet.tabDcr->Tab(), 1) << c.name;
            EXPECT_EQ(widthTwips(sheet), shown(c.onSheet)) << c.name;
            sheet.tabDcr->setTab(2);
            // On the plan the expected width is the largest of three: the layout's 10740 twips,
            // the form's minimum width and its size hint, which is read now because it can change
            // with the tab.
            EXPECT_EQ(widthTwips(sheet), qMax(shown(c.onPlan), ui::pixelsToTwipsX(sheet.sizeHint().width()))) << c.name;
            // Measured while the plan is still up. For the default layout, marked -1, this is
            // exactly the width expected after going back to the list.
            const int plan = widthTwips(sheet);
            sheet.tabDcr->setTab(0);
            EXPECT_EQ(widthTwips(sheet), c.backOnList < 0 ? plan : c.backOnList) << c.name << ": back on the list";
            // The meals head the wide layout's time columns only.
            EXPECT_EQ(!sheet.lblBreakfast->isHidden(), c.wide) << c.name;
            // isHidden() tells whether the label itself was hidden. isVisible() would not do here,
            // as it is also false for a label on a tab page that is not up, and the list tab is up
            // by now.
            EXPECT_EQ(!sheet.lblMealTimes[5]->isHidden(), c.wide) << c.name;
            EXPECT_EQ(sheet.lblMealTimes[5]->text(), QStringLiteral(" After")) << c.name;
        });
    }
}

// Opens two admissions one after the other in the same window. The first fills every box checked,
// so anything the second opening fails to clear shows up as the first patient's data under the
// second patient's name.
TEST_F(DischargeSheetNewTest, TheHeaderAndTheStoredSheetShowAndTheNextAdmissionShowsNothingOfThem)
{
    storedSheet();
    secondPatient();
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        EXPECT_EQ(sheet.txtMRN->text(), QStringLiteral("MR-0451"));
        EXPECT_EQ(sheet.txtRoomNumber->text(), QStringLiteral("306"));
        EXPECT_EQ(sheet.txtBirthDate->text(), QLocale().toString(QDate(1961, 3, 9), QLocale::ShortFormat));
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("REST AT HOME"));
        EXPECT_EQ(sheet.txtDiet->text(), QStringLiteral("LOW SALT"));
        EXPECT_EQ(sheet.txtFoodAllergy->text(), QStringLiteral("SHRIMP"));
        EXPECT_EQ(sheet.txtDrugAllergy->text(), QStringLiteral("PENICILLIN"));
        EXPECT_EQ(sheet.txtAgencyReferral->text(), QStringLiteral("HOME CARE AGENCY"));
        EXPECT_EQ(sheet.txtActivity->text(), QStringLiteral("WALKS WITH CANE"));
        EXPECT_EQ(sheet.txtCheckUp->text(), QStringLiteral("CRUZ, JUAN"));
        EXPECT_EQ(sheet.txtDoc->text(), QStringLiteral("CRUZ, JUAN")) << "the plan's doctor is the sheet's";
        EXPECT_EQ(sheet.dtpFollowUp->Value().date(), QDate(2026, 12, 19));
        // Three rows are the heading and two medicines. The assertion stops the block here if a
        // row is missing, before cells of row 2 are read.
        ASSERT_EQ(sheet.grdDrugs->Rows(), 3);
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(2, 1), QStringLiteral("PARACETAMOL 500 MG TAB"));
        EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, 11), QStringLiteral("AFTER MEALS"));
        ASSERT_EQ(sheet.grdConsultation->Rows(), 2);
        EXPECT_EQ(sheet.grdConsultation->TextMatrix(1, 1), QStringLiteral("CRUZ, JUAN"));
        EXPECT_EQ(sheet.grdConsultation->TextMatrix(1, 7), QStringLiteral("D0101"));

        // Back to the list without closing the window; a new window would start with empty boxes
        // and prove nothing about clearing them.
        sheet.tabDcr->setTab(0);
        open(sheet, kSecondIdNum);
        EXPECT_EQ(sheet.txtRoomNumber->text(), QStringLiteral("307"));
        for (QLineEdit *box : {sheet.txtMRN, sheet.txtBirthDate, sheet.txtDiet, sheet.txtFoodAllergy, sheet.txtDrugAllergy,
                               sheet.txtAgencyReferral, sheet.txtActivity, sheet.txtCheckUp, sheet.txtDoc})
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString() << ": " << box->text().toStdString();
        EXPECT_TRUE(sheet.txtDCRInstructions->toPlainText().isEmpty());
        EXPECT_EQ(sheet.dtpFollowUp->Value().date(), QDate(2026, 12, 12)) << "the server's day";
        EXPECT_TRUE(sheet.dtpFollowUp->isBlank()) << "kept, but not shown as picked";
        // An empty grid still has its heading and one blank row to type in. Two rows would also
        // fit one leftover medicine, so the cell of row 1 is checked as well; the consultation
        // grid is checked the same way.
        EXPECT_EQ(sheet.grdDrugs->Rows(), 2);
        EXPECT_TRUE(sheet.grdDrugs->TextMatrix(1, 1).isEmpty());
        EXPECT_EQ(sheet.grdConsultation->Rows(), 2);
        EXPECT_TRUE(sheet.grdConsultation->TextMatrix(1, 1).isEmpty());
    });
}

// First compares the changed flag each button would send after one edit, saving nothing, then
// saves one draft and reads back every stored column that matters.
TEST_F(DischargeSheetNewTest, TheChangedFlagOfEachButtonAndTheFourteenValuesAsStored)
{
    storedSheet();
    struct Case
    {
        const char *name;
        std::function<void(Sheet &)> edit;
        // What typedSheet(2) should report. The argument is the button's index in lblExit: 2 is
        // Save as Draft, 1 is Save and Print.
        bool draftChanged;
        bool printChanged;
    };
    // The draft's flag follows the instructions alone, while Save and Print also counts the
    // follow-up doctor and day. Diet and allergies raise neither. " REST AT HOME \n" equals the
    // stored "REST AT HOME" because blanks at the ends do not count as a change.
    const Case cases[] = {
        {"nothing", [](Sheet &) {}, false, false},
        {"blanks at the ends", [](Sheet &s) { s.txtDCRInstructions->setPlainText(QStringLiteral(" REST AT HOME \n")); },
         false, false},
        {"instructions", [](Sheet &s) { s.txtDCRInstructions->setPlainText(QStringLiteral("REST FOR A WEEK")); }, true, true},
        {"follow-up doctor", [](Sheet &s) { s.txtCheckUp->setText(QStringLiteral("REYES, ANA")); }, false, true},
        {"follow-up day", [](Sheet &s) { s.dtpFollowUp->setValue(QDate(2026, 12, 26)); }, false, true},
        {"diet and allergies only", [](Sheet &s) { s.txtDrugAllergy->setText(QStringLiteral("SULFA")); }, false, false},
    };
    for (const Case &c : cases) {
        // Each case opens its own window and closes it without saving, so every edit is measured
        // against the same stored sheet and not against the case before it.
        withSheet(patient(), [&](Sheet &sheet) {
            c.edit(sheet);
            EXPECT_EQ(sheet.typedSheet(2).Changed, c.draftChanged) << c.name << ": Save as Draft";
            EXPECT_EQ(sheet.typedSheet(1).Changed, c.printChanged) << c.name << ": Save && Print";
        });
    }

    // A draft: the store records who changed the sheet only when the flag
    // says so, keeps the old free-text medicines, and stores the added
    // fields (the diet with its blanks, the others trimmed, apostrophes
    // intact) and the follow-up as a day.
    withSheet(patient(), [&](Sheet &sheet) {
        sheet.txtCheckUp->setText(QStringLiteral("O'BRIEN, MAE"));
        sheet.dtpFollowUp->setValue(QDate(2027, 1, 4));
        sheet.txtDiet->setText(QStringLiteral(" SOFT DIET "));
        sheet.txtFoodAllergy->setText(QStringLiteral("  CRAB'S MEAT  "));
        sheet.txtDrugAllergy->clear();
        sheet.txtAgencyReferral->setText(QStringLiteral("ST. LUKE'S HOME CARE "));
        sheet.txtActivity->setText(QStringLiteral("BED REST"));
        signAs(kNurse);
        // The answer is queued before the click, because the click itself runs the save and its
        // message box to the end.
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
        EXPECT_FALSE(sheet.isVisible()) << "a draft closes the sheet";
    });
    const db::Recordset row = stored();
    ASSERT_EQ(row.recordCount(), 1);
    // The follow-up doctor and day did change in this save, but for a draft they do not raise the
    // flag, so the stored name of who last changed the sheet must stay.
    EXPECT_EQ(row.text("UpdatedBy"), QStringLiteral("10457")) << "a draft with the instructions unchanged";
    EXPECT_EQ(row.text("Instructions"), QStringLiteral("REST AT HOME"));
    EXPECT_EQ(row.text("Medications"), QStringLiteral("FREE TEXT OF OLD"));
    EXPECT_EQ(row.text("CheckUpTo"), QStringLiteral("O'BRIEN, MAE"));
    // An unreadable column gives no value; value_or() turns that into an invalid date, which fails
    // the comparison instead of reading an empty optional.
    EXPECT_EQ(db::parseSqlDateTime(row.text("CheckUpInOn")).value_or(QDateTime()).date(), QDate(2027, 1, 4));
    EXPECT_EQ(row.text("Diet"), QStringLiteral(" SOFT DIET "));
    EXPECT_EQ(row.text("FoodAllergy"), QStringLiteral("CRAB'S MEAT"));
    EXPECT_EQ(row.text("DrugAllergy"), QString());
    // The comparison above cannot tell an empty text from a null, as a null QString equals an
    // empty one. This line makes the difference.
    EXPECT_FALSE(row.field("DrugAllergy").isNull()) << "an emptied box stores an empty text";
    EXPECT_EQ(row.text("AgencyReferral"), QStringLiteral("ST. LUKE'S HOME CARE"));
    EXPECT_EQ(row.text("Activity"), QStringLiteral("BED REST"));
    EXPECT_EQ(row.text("UserID"), QStringLiteral("10457")) << "the writer of the stored sheet stays";
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Discharge Instructions and Medications successfully saved.")));
}

// Tries a refused save and then a good one in the same window, so it also shows that the refusal
// leaves the sheet usable. The good save must replace both stored medicines and the stored
// appointment.
TEST_F(DischargeSheetNewTest, OnlyTheInstructionsAreRequiredAndTheGridsAreReplacedByTheirFilledRows)
{
    storedSheet();
    withSheet(patient(), [&](Sheet &sheet) {
        // Blanks and a line break alone count as no instructions.
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("  \n "));
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
        EXPECT_EQ(script.shown().last().text, QStringLiteral("Please enter discharge instructions."));
        EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
        EXPECT_TRUE(sheet.isVisible());

        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        // The first stored medicine replaced, a row without a drug skipped.
        typeRow(sheet.grdDrugs, 1, {QStringLiteral("CEFUROXIME 500 MG TAB"), QStringLiteral("1 TAB"), QStringLiteral("BID")});
        // Row 2 held PARACETAMOL. Emptying its drug cell while leaving a dose and a frequency
        // shows that the drug alone decides whether a line is stored, and that the old medicine
        // goes.
        typeRow(sheet.grdDrugs, 2, {QString(), QStringLiteral("1 TAB"), QStringLiteral("OD")});
        typeRow(sheet.grdDrugs, 3, {QStringLiteral("DR. O'HARA'S SYRUP")});
        // The stored doctor is blanked but the specialization stays, so the row is not empty and
        // still must not become an appointment.
        typeRow(sheet.grdConsultation, 1, {QString(), QStringLiteral("PULMONOLOGY")});
        signAs(kNurse);
        script.answer(ui::vbOK);
        // Created after the typing and right before the click, so that the texts it gathers are
        // those of the save.
        db::SentStatements sent(db.connection());
        sheet.lblExit[2]->Click();
        // Before anything is written the admission's sheet is read, under an
        // update lock held to the save's end on SQL Server: a second nurse
        // saving the same sheet at that moment waits, then replaces these
        // lines instead of adding hers beside them.
        const QStringList &texts = sent.texts();
        // The index of the first statement that starts a transaction. If there is none, it equals
        // the size of the list and the assertion below fails before anything is indexed. That
        // assertion leaves only this block; the sheet is still put away and the checks after it
        // still run.
        const qsizetype begin = std::find_if(texts.begin(), texts.end(),
                                             [](const QString &text) { return text.startsWith(QLatin1String("BEGIN")); })
                                - texts.begin();
        ASSERT_LT(begin + 1, texts.size()) << texts.join(u'\n').toStdString();
        // (The re-check of the sheet as the window read it is that read.)
        EXPECT_TRUE(texts.at(begin + 1).contains(QLatin1String("SELECT TransNum"))
                    && texts.at(begin + 1).contains(QLatin1String("FROM \"STATION.tbNurseDischargeInstructions\" WHERE IDNum")))
            << texts.at(begin + 1).toStdString();
    });
    // The two filled rows were 1 and 3 of the grid; they are stored one after the other, in the
    // order of the grid.
    EXPECT_EQ(storedDrugs(), (QStringList{QStringLiteral("CEFUROXIME 500 MG TAB"), QStringLiteral("DR. O'HARA'S SYRUP")}));
    EXPECT_EQ(storedAppointments(), 0) << "a row without a doctor is not an appointment";
    const db::Recordset drug = db.rows(QStringLiteral("STATION..tbNurseDischargeMedications"), "Drug = ?",
                                       {QStringLiteral("CEFUROXIME 500 MG TAB")});
    EXPECT_EQ(drug.text("Frequency"), QStringLiteral("BID"));
    EXPECT_EQ(drug.text("UserID"), kNurse);
    EXPECT_EQ(db::parseSqlDateTime(drug.text("Transdate")).value_or(QDateTime()).date(), QDate(2026, 12, 12))
        << "stamped with the server's time";
}

// A ward on the hospital's network waits for every round trip: the sheet
// opens with its header, stored sheet, plan, medicines and appointments in
// one, and its save sends the sheet and every line in one, however many
// lines the grids hold.
TEST_F(DischargeSheetNewTest, TheOpeningAndTheSaveAreOneTripEachWhateverTheirLines)
{
    storedSheet();
    db::Connection &connection = db.connection();
    // One line and twelve must cost the same. A save that sent each line on its own would pass the
    // first round and fail the second.
    for (const int lines : {1, 12}) {
        SCOPED_TRACE(lines);
        // Removes the lines of storedSheet() on the first round and those saved by the previous
        // round on the second, so that each grid holds exactly `lines` rows below its heading.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeMedications"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeReturnAppointment"));
        for (int i = 1; i <= lines; ++i) {
            db.insert(QStringLiteral("STATION..tbNurseDischargeMedications"),
                      QVariantMap{{"IDNum", kIdNum}, {"Drug", QStringLiteral("MEDICINE %1 500 MG TAB").arg(i)}, {"Dose", "1 TAB"}});
            db.insert(QStringLiteral("STATION..tbNurseDischargeReturnAppointment"),
                      QVariantMap{{"Idnum", kIdNum}, {"Doctor", "CRUZ, JUAN"}, {"Clinic", QStringLiteral("OPD %1").arg(i)}});
        }
        QList<quint64> trips;
        // Read before the sheet is asked for, and compared as the first thing inside it, so the
        // difference covers the whole opening and nothing of what the test does afterwards.
        const quint64 opening = connection.roundTrips();
        withSheet(patient(), [&](Sheet &sheet) {
            trips << connection.roundTrips() - opening;
            EXPECT_EQ(sheet.txtMRN->text(), QStringLiteral("MR-0451"));
            EXPECT_EQ(sheet.txtDiet->text(), QStringLiteral("LOW SALT"));
            EXPECT_EQ(sheet.grdDrugs->Rows(), lines + 1);
            EXPECT_EQ(sheet.grdConsultation->Rows(), lines + 1);
            // The number of lines is part of the text so that each round changes the instructions.
            // The check at the end then proves that this round's save was stored and not the one
            // before.
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry, %1.").arg(lines));
            signAs(kNurse);
            script.answer(ui::vbOK);
            // Counted anew just before the click, so that only the save is measured.
            const quint64 saving = connection.roundTrips();
            sheet.lblExit[2]->Click();
            trips << connection.roundTrips() - saving;
        });
        // Comparing the whole list also fails if the sheet never opened, since it would then be
        // empty.
        EXPECT_EQ(trips, (QList<quint64>{1, 1})) << "the opening, the save";
        EXPECT_EQ(storedDrugs().size(), lines);
        EXPECT_EQ(storedAppointments(), lines);
        EXPECT_EQ(stored().text("Instructions"), QStringLiteral("Keep the wound dry, %1.").arg(lines));
    }
}

// Lets the save fail at its start, in the middle of the medicines and at the appointment, and
// expects the same each time: the typed text still on the open sheet, the stored rows as before,
// and one message with the cause.
TEST_F(DischargeSheetNewTest, ASaveFailingAtAnyStatementStoresNothingAndSaysNoSuccess)
{
    storedSheet();
    struct Case
    {
        const char *name;
        const char *trigger;
    };
    // RAISE(ABORT) undoes only the failing statement and leaves SQLite's transaction open. The
    // rows written before it, such as the medicine FIRST, disappear only if the save rolls back.
    // All three triggers bear the name "fail", so one DROP serves every case.
    const Case cases[] = {
        {"the sheet", "CREATE TRIGGER \"fail\" BEFORE UPDATE ON \"STATION.tbNurseDischargeInstructions\" "
                      "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"},
        {"the second medicine", "CREATE TRIGGER \"fail\" BEFORE INSERT ON \"STATION.tbNurseDischargeMedications\" "
                                "WHEN NEW.\"Drug\" = 'SECOND' BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"},
        {"the appointment", "CREATE TRIGGER \"fail\" BEFORE INSERT ON \"STATION.tbNurseDischargeReturnAppointment\" "
                            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"},
    };
    for (const Case &c : cases) {
        db.connection().runNative(QString::fromLatin1(c.trigger));
        // The count of failure messages below is per case, so the messages of the case before must
        // go.
        script.clearShown();
        withSheet(patient(), [&](Sheet &sheet) {
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("CHANGED"));
            sheet.txtDiet->setText(QStringLiteral("CHANGED"));
            typeRow(sheet.grdDrugs, 1, {QStringLiteral("FIRST")});
            typeRow(sheet.grdDrugs, 2, {QStringLiteral("SECOND")});
            typeRow(sheet.grdConsultation, 1, {QStringLiteral("REYES, ANA")});
            signAs(kNurse);
            script.answer(ui::vbOK);
            // Save and Print is used here, and no handler for the report viewer is registered,
            // because a failed save must not get as far as printing.
            sheet.lblExit[1]->Click();
            EXPECT_TRUE(sheet.isVisible()) << c.name << ": the sheet stays open";
            EXPECT_EQ(sheet.txtDiet->text(), QStringLiteral("CHANGED")) << c.name << ": as typed";
        });
        // Dropped before the next case creates its own trigger of the same name, and before the
        // stored rows are compared.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail\""));
        const QStringList texts = shownTexts();
        EXPECT_TRUE(texts.filter(QStringLiteral("the disk is full")).size() == 1) << c.name << texts.join(u'|').toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("Discharge Instructions and Medications successfully saved."))) << c.name;
        EXPECT_EQ(stored().text("Instructions"), QStringLiteral("REST AT HOME")) << c.name;
        EXPECT_EQ(stored().text("Diet"), QStringLiteral("LOW SALT")) << c.name;
        // The save replaces the stored medicines with the grid's rows, so finding both old names
        // again shows that their removal was undone too.
        EXPECT_EQ(storedDrugs(), (QStringList{QStringLiteral("AMOXICILLIN 500 MG CAP"), QStringLiteral("PARACETAMOL 500 MG TAB")}))
            << c.name;
        EXPECT_EQ(storedAppointments(), 1) << c.name;
    }
}

// Searches from the keyboard and then with the button. Each handler for the search window is
// registered before the key or click that opens it, because that call does not return until the
// window is closed.
TEST_F(DischargeSheetNewTest, TheFollowUpDoctorIsLookedUpAndAMissKeepsTheTypedName)
{
    // The search object is shared by the whole program and gets a pointer to this fixture's
    // connection. It is released at the end of the test so that no later test finds it pointing at
    // a connection that is gone.
    modStart::CodeSearch = std::make_shared<clsCodeSearch>();
    modStart::CodeSearch->setConnection(&db.connection());
    withSheet(patient(), [&](Sheet &sheet) {
        sheet.txtCheckUp->setFocus();
        sheet.txtCheckUp->setText(QStringLiteral("DR. OUTSIDE"));
        script.onModal(QStringLiteral("frmCodeSearch"),
                       [](QDialog &list) { static_cast<frmCodeSearch &>(list).cmdCancel->click(); });
        QTest::keyClick(sheet.txtCheckUp, Qt::Key_Return);
        EXPECT_EQ(sheet.txtCheckUp->text(), QStringLiteral("DR. OUTSIDE")) << "a miss keeps the typed name";

        sheet.txtCheckUp->setText(QStringLiteral("ASHC"));
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            // Row 0 is the heading, so at least two rows are needed for a first match in row 1.
            ASSERT_GE(search.grdList->Rows(), 2);
            search.grdList->setRow(1);
            search.cmdSelect->click();
        });
        sheet.cmdSearchDoctor->click();
        // The typed beginning "ASHC" is replaced by the full name from the selected row.
        EXPECT_EQ(sheet.txtCheckUp->text(), QStringLiteral("ASHCROFT, MIRIAM"));
    });
    modStart::CodeSearch.reset();
}

// Changes two fields and leaves the rest, then looks for both kinds on the paper: "SULFA" and the
// new instructions come from this save, "LOW SALT" and the medicines from the sheet stored before.
TEST_F(DischargeSheetNewTest, SaveAndPrintShowsTheStoredSheetWithItsMedicinesAndAppointments)
{
    storedSheet();
    modStart::CompanyName = QStringLiteral("LAKESIDE GENERAL HOSPITAL");
    modStart::CompanyAddress = QStringLiteral("1 LAKE ROAD");
    QString printed;
    QStringList values;
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        sheet.txtDrugAllergy->setText(QStringLiteral("SULFA"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        // The report is read and written to a PDF while the viewer is up; the results are kept in
        // the outer variables, as the checks come after the sheet is closed.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            for (const char *name : {"IDNum", "CompanyName", "CompanyAddress"})
                values << modStart::Report->parameterValue(QString::fromLatin1(name)).toString();
            // Guards against an added parameter that the loop above would not notice, since it
            // asks only for the three it knows.
            EXPECT_EQ(modStart::Report->definition().parameters.size(), 3);
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
        // Opened from the list, the sheet goes back to it after Save and Print, whereas the draft
        // saved in the flag test closes the window.
        EXPECT_EQ(sheet.tabDcr->Tab(), 0) << "back on the reloaded list";
    });
    EXPECT_EQ(values, (QStringList{kIdNum, QStringLiteral("LAKESIDE GENERAL HOSPITAL"), QStringLiteral("1 LAKE ROAD")}));
    for (const char *expected : {"LAKESIDE GENERAL HOSPITAL", "REYES, ANA CRUZ", "MR-0451", "Keep the wound dry.", "LOW SALT",
                                 "SULFA", "AMOXICILLIN 500 MG CAP", "PARACETAMOL 500 MG TAB", "AFTER MEALS", "CRUZ, JUAN",
                                 "PULMONOLOGY", "12/19/2026"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
}

TEST_F(DischargeSheetNewTest, TheLinesOfOneSavePrintAndReloadInTheOrderEnteredWhateverOrderTheServerKeepsThem)
{
    // The lines of one save carry the same moment of the server, and their
    // names sort neither way; the tables keep them backwards.
    storedSheet();
    // Both objects are named so that they live to the end of the test: the reversal has to hold
    // during the save, the print and the reload.
    const RowsKeptInReverse medicinesBackwards(db.connection(), "STATION.tbNurseDischargeMedications");
    const RowsKeptInReverse appointmentsBackwards(db.connection(), "STATION.tbNurseDischargeReturnAppointment");
    const QStringList drugs{QStringLiteral("METFORMIN"), QStringLiteral("ZINC"), QStringLiteral("AMLODIPINE")};
    const QStringList doctors{QStringLiteral("MORALES, RITA"), QStringLiteral("ZAMORA, LEO"), QStringLiteral("ABAD, SOL")};
    QString printed;
    withSheet(patient(), [&](Sheet &sheet) {
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry."));
        // Rows 1 to 3 overwrite the stored medicines and the appointment and add the missing rows,
        // so no line of the old sheet takes part in the order.
        for (int r = 0; r < 3; ++r) {
            typeRow(sheet.grdDrugs, r + 1, {drugs[r], QStringLiteral("1 TAB")});
            typeRow(sheet.grdConsultation, r + 1, {doctors[r], QStringLiteral("MEDICINE")});
        }
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet-order.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
    });
    // True when each text stands after the one before it. Positions 120, 300, 210 fail at the
    // third, as 210 is not beyond 300. A text that is not printed gives -1, which is never greater
    // than `last`, so it fails too.
    const auto inPrintedOrder = [&printed](const QStringList &texts) {
        qsizetype last = -1;
        for (const QString &text : texts) {
            const qsizetype at = printed.indexOf(text);
            if (at <= last)
                return false;
            last = at;
        }
        return true;
    };
    EXPECT_TRUE(inPrintedOrder(drugs)) << printed.toStdString();
    EXPECT_TRUE(inPrintedOrder(doctors)) << printed.toStdString();
    // Shows that the reversal was really in force. Had the table kept the rows as entered, the
    // checks of the printed and reloaded order would prove nothing.
    EXPECT_EQ(storedDrugs(), (QStringList{drugs[2], drugs[1], drugs[0]})) << "kept backwards";

    withSheet(patient(), [&](Sheet &sheet) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(sheet.grdDrugs->TextMatrix(r + 1, 1), drugs[r]) << "reloaded medicine " << r + 1;
            EXPECT_EQ(sheet.grdConsultation->TextMatrix(r + 1, 1), doctors[r]) << "reloaded appointment " << r + 1;
        }
    });
}

// Follows one stored follow-up through two saves: first untouched, when the text "1 week" must
// survive and be printed, then with a day picked, which replaces it. The second patient shows the
// case with no follow-up stored at all.
TEST_F(DischargeSheetNewTest, AFollowUpWithoutADayIsKeptUntilOneIsPickedAndThePaperCarriesEveryTimeOfADose)
{
    storedSheet();
    secondPatient();
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeInstructions SET CheckUpInOn = '1 week' WHERE IDNum = ?"), {kIdNum});
    // Clears the two medicines of storedSheet(), so that the one written next stands in row 1 of
    // the grid.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeMedications WHERE IDNum = ?"), {kIdNum});
    // Written by the version-3 sheet: its morning, noon, evening, hours of
    // sleep and as-needed columns.
    db.exec(QStringLiteral("EXEC STATION..Nurse_SaveDischargeMedications ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
            {kIdNum, QStringLiteral("WARFARIN 5 MG TAB"), QStringLiteral("ORAL"), QStringLiteral("7 AM"), QStringLiteral("12 NN"),
             QStringLiteral("6 PM"), QStringLiteral("9 PM"), QStringLiteral("IF PAIN"), QStringLiteral("CHECK INR"),
             QStringLiteral("10457")});
    QString printed;
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        // The stored "1 week" names no day: the picker shows it greyed and
        // no day of its own.
        EXPECT_TRUE(sheet.dtpFollowUp->isBlank());
        // A line edit shows its placeholder only while it has no text, so the stored words are
        // visible without being taken for an entered value.
        EXPECT_EQ(sheet.dtpFollowUp->findChild<QLineEdit *>()->placeholderText(), QStringLiteral("1 week"));
        // Each time stands under the letter of its hour: A, P (evening),
        // N (noon), and the hours of sleep under "Time".
        const QStringList headers{"A", "P", "N", "Time", "Frequency"};
        // Runs parallel to the headings above, not to the order in which the procedure was given
        // the times: there noon came second and evening third.
        const QStringList times{"7 AM", "6 PM", "12 NN", "9 PM", "IF PAIN"};
        for (int i = 0; i < headers.size(); ++i) {
            // The column is found by its heading in row 0, so the test does not depend on column
            // numbers. If no heading matches, the search ends at Cols() and the assertion stops
            // before a cell is read.
            int col = 1;
            while (col < sheet.grdDrugs->Cols() && sheet.grdDrugs->TextMatrix(0, col).trimmed() != headers[i])
                ++col;
            ASSERT_LT(col, sheet.grdDrugs->Cols()) << headers[i].toStdString();
            EXPECT_EQ(sheet.grdDrugs->TextMatrix(1, col), times[i]) << headers[i].toStdString();
        }
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet-times.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
    });
    EXPECT_EQ(stored().text("CheckUpInOn"), QStringLiteral("1 week")) << "no day picked, the stored one stands";
    for (const char *expected : {"WARFARIN 5 MG TAB", "7 AM", "6 PM", "12 NN", "9 PM", "IF PAIN", "CHECK INR", "Time", "1 week"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
    // While blank, the picker still holds the server's day as its value. This catches a save or a
    // print that takes that value without asking whether a day was picked.
    EXPECT_FALSE(printed.contains(QStringLiteral("12/12/2026"))) << "the server's day was never picked";

    // A day picked in the calendar, even the server's own, is the follow-up;
    // a sheet with no follow-up stored gets none.
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        // The day clicked is the one the blank picker already holds, so its value does not change;
        // the click alone has to make it a picked day.
        emit sheet.dtpFollowUp->calendarWidget()->clicked(QDate(2026, 12, 12));
        EXPECT_FALSE(sheet.dtpFollowUp->isBlank());
        // Going from "1 week" to a day counts as a change of the follow-up for Save and Print.
        EXPECT_TRUE(sheet.typedSheet(1).Changed);
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    EXPECT_EQ(db::parseSqlDateTime(stored().text("CheckUpInOn")).value_or(QDateTime()).date(), QDate(2026, 12, 12));
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kSecondIdNum);
        // Instructions are typed because a save without them is refused; the follow-up is left
        // alone, and its column must come out empty and not as the server's day.
        sheet.txtDCRInstructions->setPlainText(QStringLiteral("Rest."));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    EXPECT_EQ(stored(kSecondIdNum).text("CheckUpInOn"), QString());
}

// The New sheet saved while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real sheet, opened for each save as a
// discharge order opens it. Each write of a save is noted in the database
// itself, so that a save rolled back leaves no note either.
TEST_F(DischargeSheetNewTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // Table for the notes of the triggers made next. kind.written counts its rows, so the sweep
    // can tell whether a save left anything behind.
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    // Three tables by two events make six triggers, each named after both. Deletes leave no note,
    // so a save that only removed old lines would not be counted for them.
    for (const char *table : {"STATION.tbNurseDischargeInstructions", "STATION.tbNurseDischargeMedications",
                              "STATION.tbNurseDischargeReturnAppointment"})
        for (const char *event : {"INSERT", "UPDATE"})
            db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen %1 %2\" AFTER %2 ON \"%1\" "
                                                     "BEGIN INSERT INTO \"saves_seen\" VALUES ('%1'); END")
                                          .arg(QLatin1String(table), QLatin1String(event)));
    const QString instructions = QStringLiteral("Keep the wound dry.");
    signAs(kNurse);
    // Set only while a sheet is shown. A save may close the sheet and destroy it, so the pointer
    // is a guarded one, and typingKept() tests it before looking at the boxes.
    QPointer<Sheet> open;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("New discharge sheet");
    // Runs one step of the sweep inside a sheet of its own. fill and clickSave use `open` without
    // testing it, so they may be called only from within such a step.
    kind.inWindow = [&](const std::function<void()> &step) {
        withSheet(patient(), [&](Sheet &sheet) {
            open = &sheet;
            step();
        });
        open = nullptr;
        // What the closed sheet left posted is delivered, as the program's
        // event loop does between clicks.
        QCoreApplication::sendPostedEvents();
    };
    kind.fill = [&] {
        open->txtDCRInstructions->setPlainText(instructions);
        typeRow(open->grdDrugs, 1, {QStringLiteral("CEFUROXIME 500 MG TAB"), QStringLiteral("1 TAB"), QStringLiteral("BID")});
        typeRow(open->grdConsultation, 1, {QStringLiteral("CRUZ, JUAN"), QStringLiteral("PULMONOLOGY")});
    };
    kind.clickSave = [&] { open->lblExit[2]->Click(); };
    // Nothing here empties the table, so the number grows over all the saves of the sweep.
    kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); };
    // Asks for a sheet that is still there and shown, with the instructions and the first drug as
    // fill() typed them. A closed sheet answers false.
    kind.typingKept = [&] {
        return open && open->isVisible() && open->txtDCRInstructions->toPlainText() == instructions
               && open->grdDrugs->TextMatrix(1, 1) == QLatin1String("CEFUROXIME 500 MG TAB");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Every statement of the New sheet's opening, each fault in turn, then her
// Save: the stored drugs and return appointments, which the save deletes
// and writes from the grids, and the stored instructions are never replaced
// by what was not read.
TEST_F(DischargeSheetNewTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredDrugOrAppointment)
{
    // Unlike the sweep above, this one starts from a stored sheet, so that there are two drugs, an
    // appointment and instructions to lose.
    storedSheet();
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    // The sheet's row already exists, so a save updates it. Noting that table alone keeps the
    // count independent of the number of lines in the grids.
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_sheet\" AFTER UPDATE ON \"STATION.tbNurseDischargeInstructions\" "
                                             "BEGIN INSERT INTO \"saves_seen\" VALUES ('sheet'); END"));
    signAs(kNurse);
    // Valid only while the sheet is shown: it is set in the handler and cleared after the sheet
    // has closed.
    Sheet *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("New discharge sheet");
    // withSheet() is not used here, because it works with the fixture's own script and fails the
    // test if no sheet comes up. This opening takes the script the sweep hands over and makes no
    // such demand.
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        nurse.onModal(QStringLiteral("frmDCRInstructionMedicationSheetNew"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            open = &static_cast<Sheet &>(form);
            inside();
            putAway(alive);
        });
        discharge::ShowDischargeSheet(patient(), true);
        open = nullptr;
        QCoreApplication::sendPostedEvents();
    };
    kind.clickSave = [&] { open->lblExit[2]->Click(); };
    // One list to compare before and after: the drugs in stored order, the number of appointments,
    // the instructions and the diet. For the untouched sheet that is AMOXICILLIN 500 MG CAP,
    // PARACETAMOL 500 MG TAB, 1, REST AT HOME, LOW SALT.
    kind.stored = [&] {
        return storedDrugs() + QStringList{QString::number(storedAppointments()), stored().text(QStringLiteral("Instructions")),
                                           stored().text(QStringLiteral("Diet"))};
    };
    kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace dischargeSheetNewTest
