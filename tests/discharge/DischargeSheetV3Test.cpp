// Version 3 of the discharge-instruction sheet: the medicine grid's Enter
// rules, a save of the sheet, its two follow-up texts and every grid row
// together or not at all, a patient whose sheet could not be read, and the
// home care plan as it is stored.

#include "discharge/DischargeFixture.h"
#include "support/OpeningFaults.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"
#include "support/StoredText.h"

#include "discharge/DischargeSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetV3.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <functional>

namespace dischargeSheetV3Test {

using Sheet = frmDCRInstructionMedicationSheetV3;
using Medicine = dischargeSheetV3::MedicineRow;

// The second admission, beside the fixture's kIdNum, for the test that moves one open sheet from
// one patient to another. bothListed() must run before it can be picked from the list.
const QString kSecondIdNum = QStringLiteral("2619002");

// The tests work the real form through its own widgets and handlers, then read the tables back
// with db. Whatever a click will bring up, a form or a message box, has to be given to `script`
// before that click, because the click runs to its end before the next line of the test.
class DischargeSheetV3Test : public DischargeTest
{
protected:
    void SetUp() override
    {
        // The fixture is set up first and the setting added to it. withSheet() waits for the
        // version-3 form by name, so the setting belongs to every test here.
        DischargeTest::SetUp();
        setting(QStringLiteral("NewDischargeMedicationV3"), true);
    }

    /// Opens version 3 as a discharge order does (with the patient) or as
    /// the patient list does; `inside` works it while it is shown.
    void withSheet(const std::optional<PatientInWork> &patient, const std::function<void(Sheet &)> &inside)
    {
        // The expectations of a test sit inside `inside`, so a form that never opened would skip
        // them all without a failure. The flag turns that into one.
        bool shown = false;
        script.onModal(QStringLiteral("frmDCRInstructionMedicationSheetV3"), [&](QDialog &form) {
            // `inside` may close the sheet, as a draft save does. The QPointer turns null if the
            // dialog is destroyed meanwhile, where a plain reference would dangle when putAway()
            // gets it.
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<Sheet &>(form));
            putAway(alive);
        });
        // The handler is registered before this call because the form is shown within it. The
        // handler also holds references to locals of this method, so it may only run until the
        // method returns.
        discharge::ShowDischargeSheet(patient, false);
        EXPECT_TRUE(shown);
    }

    /// Both test patients' discharge orders have gone to billing, so the
    /// sheet's list offers them.
    void bothListed()
    {
        // Only the second patient needs master and admission rows here; kIdNum gets just the
        // notice below. No birth date is given, which is why his age box is later expected to be
        // empty.
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                  QVariantMap{{"HospNum", "00999002"}, {"LastName", "SANTOS"}, {"FirstName", "LUIS"}, {"Sex", "M"}});
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"), QVariantMap{{"IDNum", kSecondIdNum}, {"HospNum", "00999002"},
                                                                         {"AdmDate", "2026-12-09 14:00:00"}, {"RoomID", "307"}});
        for (const QString &idNum : {kIdNum, kSecondIdNum})
            db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                      QVariantMap{{"IDNum", idNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-12 08:00:00"}});
    }

    // Picks the admission in the sheet's own list and double-clicks it. It returns void because
    // ASSERT_EQ needs that, and a failed assertion leaves only this helper, so the calling test
    // goes on.
    static void open(Sheet &sheet, const QString &idNum)
    {
        sheet.tabDcr->setTab(0);
        // Row 0 is the header, so the search starts at 1. When no row matches, the current row
        // stays where it was, and the assertion below stops the double-click from opening somebody
        // else.
        for (int r = 1; r < sheet.mshFlexDcrList->Rows(); ++r)
            if (sheet.mshFlexDcrList->TextMatrix(r, 1) == idNum)
                sheet.mshFlexDcrList->setRow(r);
        ASSERT_EQ(sheet.mshFlexDcrList->TextMatrix(sheet.mshFlexDcrList->Row(), 1), idNum);
        sheet.mshFlexDcrList_DblClick();
    }

    /// Stored medicines of an admission, as the sheet of an earlier save left them.
    void storedMedicines(const QString &idNum, const QList<QStringList> &rows)
    {
        // Each list is in grid column order, in which TimeC comes before TimeB. A short list is
        // allowed, since value() gives an empty text past the end: {"MEDICINE 1", "ORAL", "8 AM"}
        // fills Drug, Route and TimeA only. Rows go in one by one, so their rowid follows the
        // list.
        for (const QStringList &row : rows)
            db.insert(QStringLiteral("STATION..tbNurseDischargeMedications"),
                      QVariantMap{{"IDNum", idNum}, {"Drug", row.value(0)}, {"Route", row.value(1)}, {"TimeA", row.value(2)},
                                  {"TimeC", row.value(3)}, {"TimeB", row.value(4)}, {"Time", row.value(5)},
                                  {"Frequency", row.value(6)}, {"Remarks", row.value(7)}, {"UserID", "10457"}});
    }

    /// The admission's medicine rows as stored, in their order, each as the
    /// grid's eight texts joined by "|".
    QStringList medicineRows(const QString &idNum = kIdNum)
    {
        // Ordering by rowid shows the order in which the table keeps the rows, not the order in
        // which the sheet shows them. The two differ in the test that keeps the rows in reverse.
        const db::Recordset rows =
            db.rows(QStringLiteral("STATION..tbNurseDischargeMedications"), QStringLiteral("IDNum = ? ORDER BY rowid"), {idNum});
        QStringList found;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList cells;
            // The fields follow the grid's columns, TimeC before TimeB, so that the result
            // compares directly with gridRows(). A row of eight empty cells gives seven bars,
            // "|||||||".
            for (const char *field : {"Drug", "Route", "TimeA", "TimeC", "TimeB", "Time", "Frequency", "Remarks"})
                cells << rows.value(r, QString::fromLatin1(field)).toString();
            found << cells.join(u'|');
        }
        return found;
    }

    /// The grid's rows as shown, as medicineRows() gives them.
    static QStringList gridRows(Sheet &sheet)
    {
        // Reads medicines(), the sheet's own account of its grid, so a trailing empty row shows up
        // here as "|||||||" when the grid has one.
        QStringList found;
        for (const Medicine &row : sheet.medicines())
            found << QStringList(row.begin(), row.end()).join(u'|');
        return found;
    }

    /// The nurse clicks a cell of the medicine grid.
    static void clickCell(Sheet &sheet, int row, int col)
    {
        // Row and column are set first because the handler takes no arguments and works on the
        // current cell. A text still open in another cell is stored by this move, which some tests
        // rely on.
        sheet.MSHFlexDCRMEDS->setRow(row);
        sheet.MSHFlexDCRMEDS->setCol(col);
        sheet.MSHFlexDCRMEDS_EnterCell();
    }

    /// Types `text` over the offered cell text and presses Enter.
    static void enter(Sheet &sheet, const QString &text)
    {
        // The box offers the cell's present text, so it is selected and deleted first; otherwise
        // the new text could be added to it. With an empty `text` this leaves the cell empty and
        // Enter stores that.
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_Delete);
        QTest::keyClicks(sheet.txtDCRMEDS, text);
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_Return);
    }

    /// Types a whole row from its first cell, Enter after each.
    static void enterRow(Sheet &sheet, const QStringList &cells)
    {
        // Only the first cell needs a click, since the one edit box moves along with each Enter.
        // After the eighth cell it reaches the next row only if this row is complete, so two calls
        // in a row need a complete first row.
        for (const QString &cell : cells)
            enter(sheet, cell);
    }

    // Gives the current cell as "row,column", with " hidden" added when the edit box is not
    // offered: "2,0" means the box stands open in the first cell of row 2.
    static QString where(Sheet &sheet)
    {
        return QStringLiteral("%1,%2%3")
            .arg(sheet.MSHFlexDCRMEDS->Row())
            .arg(sheet.MSHFlexDCRMEDS->Col())
            .arg(sheet.txtDCRMEDS->isHidden() ? QStringLiteral(" hidden") : QString());
    }

    // Collects the texts of all dialogs since the test began, in order. A test that loops must cut
    // off the earlier ones itself, as the failing-save test does with mid().
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            texts << shown.text;
        return texts;
    }

    // Returns the whole recordset and not just one row, so that a test can also check that a
    // second save did not add a second sheet for the admission.
    db::Recordset storedSheet(const QString &idNum = kIdNum)
    {
        return db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), QStringLiteral("IDNum = ?"), {idNum});
    }
};

TEST_F(DischargeSheetV3Test, EnterStoresTheCellAndMovesRightAndRemarksStartAMedicineOnlyWhenTheRowIsComplete)
{
    // One way of filling row 1, with the place the box must reach and the number of rows the grid
    // must then have.
    struct Case
    {
        const char *name;
        QStringList cells; // typed from row 1, column 0, Enter after each
        QString at;        // where the box stands afterwards
        int rows;          // the grid's rows, header included
    };
    // A row is complete with a medicine and a time to take it; the route may be missing. "8AM" in
    // column 2 is enough, and so is "FOR FEVER" in column 6 alone. A complete row gives "2,0" and
    // 3 rows; an incomplete one holds the box at "1,7" with 2 rows.
    const Case cases[] = {
        {"empty cells still move right", {"", "", ""}, "1,3", 2},
        {"no medicine: the remark stays", {"", "", "1", "", "", "", "", "AFTER MEALS"}, "1,7", 2},
        {"no time to take it: the remark stays", {"PARACETAMOL 500MG", "ORAL", "", "", "", "", "", "x"}, "1,7", 2},
        {"only as needed, no route", {"PARACETAMOL 500MG", "", "", "", "", "", "FOR FEVER", ""}, "2,0", 3},
        {"every column", {"1 TAB AMLODIPINE 5MG", "ORAL", "8AM", "", "", "", "", "Don't skip"}, "2,0", 3},
    };
    withSheet(patient(), [&](Sheet &sheet) {
        for (const Case &c : cases) {
            // Loading the form again empties the grid back to the header and one blank row, so no
            // case sees the cells of the one before it.
            sheet.Form_Load();
            clickCell(sheet, 1, 0);
            enterRow(sheet, c.cells);
            EXPECT_EQ(where(sheet), c.at) << c.name;
            EXPECT_EQ(sheet.MSHFlexDCRMEDS->Rows(), c.rows) << c.name;
            // All typed cells are compared, the remark included. A remark that does not start a
            // new medicine is therefore still stored in its cell; only the move to the next row is
            // withheld.
            for (int col = 0; col < int(c.cells.size()); ++col)
                EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(1, col), c.cells[col]) << c.name << ", column " << col;
        }

        // The arrows between rows neither store nor move.
        sheet.Form_Load();
        // The text is typed without Enter, so the cell itself must still be empty after both arrow
        // keys while the box keeps what was typed.
        clickCell(sheet, 1, 0);
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral("cetirizine"));
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_Down);
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_Up);
        EXPECT_EQ(where(sheet), QStringLiteral("1,0"));
        EXPECT_TRUE(sheet.MSHFlexDCRMEDS->TextMatrix(1, 0).isEmpty());
        EXPECT_EQ(sheet.txtDCRMEDS->text(), QStringLiteral("cetirizine")) << "typed as typed, no capitals";

        // A cell takes 500 characters.
        QTest::keyClicks(sheet.txtDCRMEDS, QString(600, u'x'));
        // The box already holds the 10 letters of "cetirizine", so 490 of the 600 typed characters
        // fit and the rest are dropped.
        EXPECT_EQ(sheet.txtDCRMEDS->text().size(), 500);

        // An unfinished row at the bottom: finishing an upper row adds none.
        sheet.Form_Load();
        clickCell(sheet, 1, 0);
        // Row 1 has a medicine and a time, so its remark opens row 2. Row 2 gets a medicine but no
        // time, so the box stays on its remark at "2,7".
        enterRow(sheet, {"A", "", "1", "", "", "", "", ""});
        enterRow(sheet, {"B", "", "", "", "", "", "", ""});
        EXPECT_EQ(where(sheet), QStringLiteral("2,7"));
        clickCell(sheet, 1, 7);
        enter(sheet, QStringLiteral("again"));
        // The new row depends on the bottom row, not on the one just finished: row 1 is complete,
        // but row 2 is not, so the grid stays at the header and two rows and the box moves down
        // into row 2.
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->Rows(), 3) << "row 2 is not complete";
        EXPECT_EQ(where(sheet), QStringLiteral("2,0"));
    });
}

TEST_F(DischargeSheetV3Test, StoredMedicinesShowUntilACellIsPickedAndFinishingAnUpperRowAddsOneAtTheBottom)
{
    // Both rows count as complete, the second through its Frequency alone. The grid thus opens
    // with no unfinished row at the bottom, which is what makes the Enter below add one.
    storedMedicines(kIdNum, {{"AMOXICILLIN 500MG", "ORAL", "1", "1", "1", "", "", "7 DAYS"},
                             {"PARACETAMOL 500MG", "", "", "", "", "", "1", "FOR FEVER"}});
    withSheet(patient(), [&](Sheet &sheet) {
        EXPECT_EQ(gridRows(sheet), medicineRows());
        EXPECT_TRUE(sheet.txtDCRMEDS->isHidden()) << "the stored rows show as stored";
        clickCell(sheet, 1, 7);
        EXPECT_EQ(sheet.txtDCRMEDS->text(), QStringLiteral("7 DAYS"));
        enter(sheet, QStringLiteral("7 DAYS"));
        // The header and two stored rows make 3, and the new blank row makes 4. The box still goes
        // to the row after the one finished, row 2, and not to the new row 3.
        EXPECT_EQ(sheet.MSHFlexDCRMEDS->Rows(), 4);
        EXPECT_EQ(where(sheet), QStringLiteral("2,0"));
        EXPECT_TRUE(sheet.MSHFlexDCRMEDS->TextMatrix(3, 0).isEmpty());
    });
}

TEST_F(DischargeSheetV3Test, ASaveStoresTheSheetBothTextsOnItsRowAndEveryGridRowAsTyped)
{
    // The first save of an admission with no sheet yet, with nothing typed
    // in the instructions: version 3 asks for no text.
    withSheet(patient(), [&](Sheet &sheet) {
        EXPECT_EQ(sheet.lblCheckUp->text(), QStringLiteral("Clinic Address"));
        EXPECT_EQ(sheet.lblCheckInOn->text(), QStringLiteral("Check-up Date and Time"));
        clickCell(sheet, 1, 0);
        // Each of the eight cells but the medicine's own extra words carries an apostrophe, so a
        // value that broke or altered a statement would show in its own column when the row is
        // read back.
        enterRow(sheet, {"1 TAB O'NEIL'S SYRUP", "O'RAL", "8'AM", "1'2", "P'M", "H'S", "P'RN", "Don't skip"});
        EXPECT_EQ(where(sheet), QStringLiteral("2,0")) << "an empty last row";
        sheet.txtCheckUp->setText(QStringLiteral("O'BRIEN CLINIC"));
        sheet.txtClinicContactNumber->setText(QStringLiteral("(02) 555'0101"));
        sheet.txtFFLab->setText(QStringLiteral("CBC's after a week"));
        // The signature and the answer to the message are prepared before the click, because the
        // save asks for both while the click is still running.
        signAs(kNurse);
        script.answer(ui::vbOK);
        // This button saves a draft and closes the sheet. The button at index 1, used by the
        // printing tests, saves and then shows the report.
        sheet.lblExit[2]->Click();
        EXPECT_FALSE(sheet.isVisible()) << "a draft closes the sheet";
    });
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Discharge Instructions and Medications successfully saved.")));
    const db::Recordset row = storedSheet();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("CheckUpTo"), QStringLiteral("O'BRIEN CLINIC"));
    // Apostrophes in the clinic contact and the laboratory text are stored as backquotes, while
    // CheckUpTo above and the medicine cells keep theirs. The expected values differ for that
    // reason.
    EXPECT_EQ(row.text("ClinicContact"), QStringLiteral("(02) 555`0101"));
    EXPECT_EQ(row.text("FollowUpLab"), QStringLiteral("CBC`s after a week"));
    EXPECT_TRUE(row.text("Instructions").isEmpty());
    // The blank row that the grid offers after the last medicine is stored as a row of its own, so
    // one typed medicine gives two stored rows.
    EXPECT_EQ(medicineRows(), (QStringList{"1 TAB O'NEIL'S SYRUP|O'RAL|8'AM|1'2|P'M|H'S|P'RN|Don't skip", "|||||||"}));
    // The blank row carries the signing nurse's ID as well, hence 2.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeMedications"), QStringLiteral("IDNum = ? AND UserID = ?"),
                       {kIdNum, kNurse}),
              2);

    // Saved again, with a remark still being typed: it is taken over, and
    // the rows replace the stored ones; a medicine typed without Enter and
    // left by a click is taken as Enter takes it.
    withSheet(patient(), [&](Sheet &sheet) {
        // The reopened sheet shows the stored backquotes, not the apostrophes first typed.
        EXPECT_EQ(sheet.txtClinicContactNumber->text(), QStringLiteral("(02) 555`0101"));
        EXPECT_EQ(sheet.txtFFLab->text(), QStringLiteral("CBC`s after a week"));
        EXPECT_EQ(gridRows(sheet), medicineRows());
        // Row 2 is the blank row of the first save, loaded again. The click on row 1 that follows
        // stores the text typed here without Enter.
        clickCell(sheet, 2, 0);
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral("NOT ENTERED"));
        clickCell(sheet, 1, 7);
        // The End key puts the caret behind "Don't skip" and drops any selection, so that " daily"
        // is added to the remark and does not replace it.
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_End);
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral(" daily"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    // Still two rows: the save replaced the stored ones and did not append to them. Row 2 was left
    // by a click and not finished with Enter, so no further blank row was added.
    EXPECT_EQ(medicineRows(),
              (QStringList{"1 TAB O'NEIL'S SYRUP|O'RAL|8'AM|1'2|P'M|H'S|P'RN|Don't skip daily", "NOT ENTERED|||||||"}));
    EXPECT_EQ(storedSheet().recordCount(), 1);
}

// A ward on the hospital's network waits for every round trip: the sheet
// opens with everything it shows in one, and its save sends the sheet, both
// texts and every medicine in one, however many medicines the grid holds.
TEST_F(DischargeSheetV3Test, TheOpeningAndTheSaveAreOneTripEachWhateverTheirMedicines)
{
    db::Connection &connection = db.connection();
    QList<QList<quint64>> trips;
    // One and eight medicines must cost the same number of trips; a save that sent each medicine
    // separately would differ between the two passes.
    for (const int medicines : {1, 8}) {
        SCOPED_TRACE(medicines);
        // Clears the medicines of the first pass but leaves its sheet row. The first pass
        // therefore saves a new sheet and the second changes an existing one, and both must take
        // one trip.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeMedications"));
        QList<QStringList> rows;
        for (int i = 1; i <= medicines; ++i)
            rows << QStringList{QStringLiteral("MEDICINE %1").arg(i), QStringLiteral("ORAL"), QStringLiteral("8 AM")};
        storedMedicines(kIdNum, rows);
        QList<quint64> these;
        // Read before the sheet opens and again as the first step inside it, so that only the
        // opening is counted.
        const quint64 opening = connection.roundTrips();
        withSheet(patient(), [&](Sheet &sheet) {
            these << connection.roundTrips() - opening;
            // Stored rows load without an added blank row, so the grid has exactly as many
            // medicines as were stored.
            EXPECT_EQ(sheet.medicines().size(), std::size_t(medicines));
            // The text differs in each pass, so finding it in the table afterwards proves that
            // this pass's save wrote it.
            sheet.txtFFLab->setText(QStringLiteral("CBC after %1 days").arg(medicines));
            signAs(kNurse);
            script.answer(ui::vbOK);
            // The count starts after the signature and the answer are set up, so nothing they
            // might do is charged to the save.
            const quint64 saving = connection.roundTrips();
            sheet.lblExit[2]->Click();
            these << connection.roundTrips() - saving;
        });
        trips << these;
        EXPECT_EQ(medicineRows().size(), medicines);
        EXPECT_EQ(storedSheet().text("FollowUpLab"), QStringLiteral("CBC after %1 days").arg(medicines));
    }
    // Each inner list is one pass, first the trips of the opening and then those of the save.
    EXPECT_EQ(trips, (QList<QList<quint64>>{{1, 1}, {1, 1}})) << "the opening, the save";
}

TEST_F(DischargeSheetV3Test, ThePrintedSheetListsTheGridsMedicinesAndBothFollowUpTexts)
{
    // The free-text medicines an earlier sheet stored stay with the sheet,
    // out of this form's sight: the paper leaves them out too.
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"Medications", "FREE TEXT CEFUROXIME"},
                          {"CheckUpTo", "OPD ROOM 4"}, {"CheckUpInOn", "12/19/2026 9 AM"}, {"UserID", "10457"}});
    QString printed;
    withSheet(patient(), [&](Sheet &sheet) {
        clickCell(sheet, 1, 0);
        // Both rows are complete, so finishing the second leaves a third, blank row in the grid
        // when the sheet is printed.
        enterRow(sheet, {"AMLODIPINE 5 MG TAB", "ORAL", "1", "", "", "", "", "after breakfast"});
        enterRow(sheet, {"PARACETAMOL 500 MG TAB", "ORAL", "", "", "", "", "1", "for fever"});
        sheet.txtClinicContactNumber->setText(QStringLiteral("(02) 555 0101"));
        sheet.txtFFLab->setText(QStringLiteral("CBC after a week"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        // Registered inside the sheet's own handler because the viewer opens on top of the sheet,
        // during the click below. The report is written to a PDF while the viewer is up, and its
        // text is kept in `printed` for the checks after the sheet is gone.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet-v3.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
    });
    for (const char *expected : {"Hours of Sleep", "AMLODIPINE 5 MG TAB", "after breakfast", "PARACETAMOL 500 MG TAB",
                                 "for fever", "CLINIC CONTACT NUMBER: (02) 555 0101",
                                 "FOLLOW-UP LABORATORY: CBC after a week", "CLINIC ADDRESS: OPD ROOM 4",
                                 "CHECK-UP DATE AND TIME: 12/19/2026 9 AM"}) {
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n" << printed.toStdString();
    }
    for (const char *hidden : {"FREE TEXT CEFUROXIME", "DISCHARGE MEDICATIONS", "FOLLOW-UP / CHECK-UP WITH"})
        EXPECT_FALSE(printed.contains(QString::fromUtf8(hidden))) << hidden << "\n" << printed.toStdString();
    // This counts the word in the whole printed text, one for each medicine's route. No other text
    // of this test may contain "ORAL", or the count would be off.
    EXPECT_EQ(printed.count(QStringLiteral("ORAL")), 2) << "the empty last row of the grid is not printed";
}

TEST_F(DischargeSheetV3Test, TheMedicinesOfOneSavePrintAndReloadInTheOrderEnteredWhateverOrderTheServerKeepsThem)
{
    // The medicines of one save carry the same moment of the server, and
    // their names sort neither way; the table keeps them backwards.
    const RowsKeptInReverse backwards(db.connection(), "STATION.tbNurseDischargeMedications");
    // By name the order would be AMLODIPINE, METFORMIN, ZINC, or the reverse of that. Neither is
    // the order typed, so sorting by name cannot pass for keeping the order.
    const QStringList drugs{QStringLiteral("METFORMIN"), QStringLiteral("ZINC"), QStringLiteral("AMLODIPINE")};
    QString printed;
    withSheet(patient(), [&](Sheet &sheet) {
        clickCell(sheet, 1, 0);
        for (const QString &drug : drugs)
            enterRow(sheet, {drug, "ORAL", "1", "", "", "", "", "daily"});
        signAs(kNurse);
        script.answer(ui::vbOK);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sheet-v3-order.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        sheet.lblExit[1]->Click();
    });
    const qsizetype first = printed.indexOf(drugs[0]);
    const qsizetype second = printed.indexOf(drugs[1]);
    const qsizetype third = printed.indexOf(drugs[2]);
    // indexOf() gives -1 for a missing name. Checking that the first is not negative is enough,
    // since the others must be larger.
    EXPECT_TRUE(first >= 0 && first < second && second < third) << printed.toStdString();
    const QStringList entered{"METFORMIN|ORAL|1|||||daily", "ZINC|ORAL|1|||||daily", "AMLODIPINE|ORAL|1|||||daily", "|||||||"};
    QStringList kept = entered;
    std::reverse(kept.begin(), kept.end());
    // Confirms that the table really holds the rows backwards, blank row first. Without this the
    // reload below could succeed merely because the rows were kept in the order typed.
    EXPECT_EQ(medicineRows(), kept) << "kept backwards";
    withSheet(patient(), [&](Sheet &sheet) { EXPECT_EQ(gridRows(sheet), entered); });
}

TEST_F(DischargeSheetV3Test, OnlyTheFourTextsOfTheSheetCountAsAChangeOfIt)
{
    // UpdatedBy serves as the marker: it must keep this value through a save that does not count
    // as a change of the sheet.
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST"}, {"UpdatedBy", "10457"}});
    withSheet(patient(), [&](Sheet &sheet) {
        sheet.txtClinicContactNumber->setText(QStringLiteral("222"));
        sheet.txtFFLab->setText(QStringLiteral("CBC"));
        clickCell(sheet, 1, 0);
        enterRow(sheet, {"PARACETAMOL", "", "", "", "", "", "1", ""});
        // Checked before the save, with a contact, a laboratory text and a medicine already typed:
        // none of them takes part in the comparison of typed and loaded texts.
        EXPECT_FALSE(sheet.typedTexts().differsFrom(sheet.loadedTexts()));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    const db::Recordset row = storedSheet();
    // The sheet counts as unchanged, so its UpdatedBy stays, yet the contact, and the medicines
    // below, are written all the same. Not being a change of the sheet does not mean not being
    // saved.
    EXPECT_EQ(row.text("UpdatedBy"), QStringLiteral("10457"));
    EXPECT_EQ(row.text("ClinicContact"), QStringLiteral("222"));
    EXPECT_EQ(medicineRows(), (QStringList{"PARACETAMOL||||||1|", "|||||||"}));
}

TEST_F(DischargeSheetV3Test, ASaveFailingAtAnyStatementWritesNothingAndReportsNoSuccess)
{
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST"}, {"ClinicContact", "111"}, {"FollowUpLab", "NONE"}});
    storedMedicines(kIdNum, {{"FIRST", "", "1", "", "", "", "", ""}});
    // `trigger` is the middle part of a CREATE TRIGGER statement, saying when the made-up error
    // strikes; `name` only labels the failures.
    struct Failure
    {
        const char *name;
        const char *trigger;
    };
    // The list goes through the save's writes one by one. The last entry lets the first medicine,
    // CHANGED, go in and fails on SECOND, so by then the old rows are deleted and a new one is
    // written, and all of that has to be undone.
    const Failure failures[] = {
        {"the sheet", "BEFORE UPDATE OF \"Instructions\" ON \"STATION.tbNurseDischargeInstructions\""},
        {"the clinic contact", "BEFORE UPDATE OF \"ClinicContact\" ON \"STATION.tbNurseDischargeInstructions\""},
        {"the laboratory instruction", "BEFORE UPDATE OF \"FollowUpLab\" ON \"STATION.tbNurseDischargeInstructions\""},
        {"the medicines' delete", "BEFORE DELETE ON \"STATION.tbNurseDischargeMedications\""},
        {"the second medicine", "BEFORE INSERT ON \"STATION.tbNurseDischargeMedications\" WHEN NEW.\"Drug\" = 'SECOND'"},
    };
    for (const Failure &failure : failures) {
        // In SQLite, RAISE(ABORT) undoes only the statement that failed and leaves the transaction
        // open. The writes before it disappear only if the save itself rolls back, which is what
        // the checks below establish.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail_save\" %1 BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(QString::fromLatin1(failure.trigger)));
        // The script keeps the dialogs of all rounds, so the number so far is noted and only later
        // ones are looked at.
        const qsizetype before = script.shown().size();
        withSheet(patient(), [&](Sheet &sheet) {
            sheet.txtDCRInstructions->setPlainText(QStringLiteral("REST AT HOME"));
            sheet.txtClinicContactNumber->setText(QStringLiteral("222"));
            sheet.txtFFLab->setText(QStringLiteral("CBC"));
            clickCell(sheet, 1, 0);
            // Row 1 shows the stored FIRST, which is typed over. Both rows need a time in column
            // 2: the first so that row 2 is reached, the second so that it is a finished medicine.
            enterRow(sheet, {"CHANGED", "", "1", "", "", "", "", ""});
            enterRow(sheet, {"SECOND", "", "1", "", "", "", "", ""});
            signAs(kNurse);
            script.answer(ui::vbOK);
            // The save that would also print is used, and no handler for the report viewer is
            // given, since a failed save is not expected to reach it.
            sheet.lblExit[1]->Click();
            EXPECT_TRUE(sheet.isVisible()) << failure.name << ": the sheet stays as typed";
            EXPECT_EQ(sheet.MSHFlexDCRMEDS->TextMatrix(2, 0), QStringLiteral("SECOND")) << failure.name;
        });
        const QStringList texts = shownTexts().mid(before);
        EXPECT_EQ(texts.filter(QStringLiteral("the disk is full")).size(), 1) << failure.name;
        EXPECT_FALSE(texts.contains(QStringLiteral("Discharge Instructions and Medications successfully saved."))) << failure.name;
        const db::Recordset row = storedSheet();
        EXPECT_EQ(row.text("Instructions"), QStringLiteral("REST")) << failure.name;
        EXPECT_EQ(row.text("ClinicContact"), QStringLiteral("111")) << failure.name;
        EXPECT_EQ(row.text("FollowUpLab"), QStringLiteral("NONE")) << failure.name;
        EXPECT_EQ(medicineRows(), QStringList{"FIRST||1|||||"}) << failure.name;
        // The next round creates a trigger of the same name, so this one must go first. The stored
        // rows need no reset, because each round has just been shown to leave them as they were.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail_save\""));
    }
}

TEST_F(DischargeSheetV3Test, APatientWhoseSheetCouldNotBeReadIsNeverSavedAndTheNextShowsOnlyHisOwnMedicines)
{
    bothListed();
    storedMedicines(kIdNum, {{"AMOXICILLIN 500MG", "ORAL", "1", "1", "1", "", "", ""}});
    storedMedicines(kSecondIdNum, {{"LOSARTAN 50MG", "ORAL", "1", "", "", "", "", ""}});
    // The second patient's stored sheet has no age (no birth date): it
    // still opens.
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kSecondIdNum}, {"Instructions", "LOW SALT DIET"}});
    // Without a patient the sheet opens on its list, and open() picks from it. One sheet is used
    // throughout, so that anything left over from the first patient would show with the second.
    withSheet(std::nullopt, [&](Sheet &sheet) {
        open(sheet, kIdNum);
        EXPECT_EQ(gridRows(sheet), medicineRows(kIdNum));

        // The medicines cannot be read for the next patient: his grid stays
        // empty and his sheet is not saved over his stored medicines. What
        // is stored of him is read in one trip with them, so none of it
        // shows either.
        db.connection().runNative(
            QStringLiteral("ALTER TABLE \"STATION.tbNurseDischargeMedications\" RENAME TO \"STATION.tbNurseDischargeMedications_away\""));
        // The failed read brings up a message during open(), so its answer is prepared first. The
        // refused save further down needs an answer of its own.
        script.answer(ui::vbOK);
        open(sheet, kSecondIdNum);
        EXPECT_TRUE(sheet.txtDCRInstructions->toPlainText().isEmpty());
        EXPECT_EQ(gridRows(sheet), QStringList{"|||||||"});
        // An empty grid alone looks the same as a patient with no medicines. This flag tells the
        // two apart; saving the empty grid would delete his stored LOSARTAN row.
        EXPECT_FALSE(sheet.medicinesLoaded());
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
        EXPECT_EQ(script.shown().last().text,
                  QStringLiteral("The patient's stored sheet could not be read, so it cannot be saved. Please open the patient again."));
        EXPECT_TRUE(sheet.isVisible());
        db.connection().runNative(
            QStringLiteral("ALTER TABLE \"STATION.tbNurseDischargeMedications_away\" RENAME TO \"STATION.tbNurseDischargeMedications\""));

        // With the table back under its name, opening the same patient again is enough to make his
        // sheet complete and the save possible.
        open(sheet, kSecondIdNum);
        EXPECT_EQ(gridRows(sheet), medicineRows(kSecondIdNum));
        EXPECT_EQ(sheet.txtDCRInstructions->toPlainText(), QStringLiteral("LOW SALT DIET"));
        EXPECT_TRUE(sheet.txtAge->text().isEmpty());
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    // The first patient was only opened and the second was saved from a grid loaded in full, so
    // both keep exactly their rows. No blank row is added, since no row was finished with Enter.
    EXPECT_EQ(medicineRows(kIdNum), QStringList{"AMOXICILLIN 500MG|ORAL|1|1|1|||"});
    EXPECT_EQ(medicineRows(kSecondIdNum), QStringList{"LOSARTAN 50MG|ORAL|1|||||"});
}

TEST_F(DischargeSheetV3Test, ThePlanIsStoredValueByValue)
{
    withSheet(patient(), [&](Sheet &sheet) {
        sheet.tabDcr->setTab(2);
        sheet.txtActivityLevel->setPlainText(QStringLiteral("Walk 'slowly'"));
        sheet.txtDietInstructions->setPlainText(QStringLiteral("Low salt; no 'chicharon'"));
        sheet.txtTreatments->setPlainText(QStringLiteral("Wound care"));
        // The spaces around this text are there to be trimmed: the stored value is expected to be
        // "Fever".
        sheet.txtObserve->setPlainText(QStringLiteral("  Fever  "));
        sheet.txtConsideration->setPlainText(QStringLiteral("Patient's daughter assists"));
        sheet.txtDescID->setText(QStringLiteral("2"));
        sheet.txtDoc->setText(QStringLiteral("O'HARA, JUAN"));
        sheet.dtDocDate->setValue(QDate(2026, 12, 19));
        sheet.txtReceivedBy->setText(QStringLiteral("PEDRO O'NEIL"));
        sheet.dtReceivedDate->setValue(QDate(2026, 12, 13));
        sheet.txtGuardian->setText(QStringLiteral("MARIA REYES"));
        sheet.txtDiscNurse->setText(QStringLiteral("HARPER"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblHomeCare[2]->Click();
    });
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("Home care plan successfully saved.")));
    const db::Recordset plan = db.rows(QStringLiteral("STATION..tbNurseHomeCarePlan"), QStringLiteral("IDNum = ?"), {kIdNum});
    ASSERT_EQ(plan.recordCount(), 1);
    // PatientName, Age, PlanDate and UserID are not typed in this test; the sheet supplies them.
    // Dates are stored with a midnight time, so 19 December becomes "2026-12-19 00:00:00".
    const std::pair<const char *, QString> values[] = {
        {"IDNum", kIdNum},
        {"PatientName", "REYES, ANA CRUZ"},
        {"Age", ""},
        {"PlanDate", "2026-12-12 00:00:00"},
        {"ActivityLevel", "Walk 'slowly'"},
        {"DietInstruction", "Low salt; no 'chicharon'"},
        {"Treatment", "Wound care"},
        {"WhatToObserve", "Fever"},
        {"Consideration", "Patient's daughter assists"},
        {"DescriptionID", "2"},
        {"DocName", "O'HARA, JUAN"},
        {"DocDate", "2026-12-19 00:00:00"},
        {"ReceivedBy", "PEDRO O'NEIL"},
        {"ReceivedDate", "2026-12-13 00:00:00"},
        {"GuardianName", "MARIA REYES"},
        {"DischargeNurse", "HARPER"},
        {"UserID", kNurse},
    };
    // Every field is compared on its own and named on failure, so a value stored in a neighbour's
    // column shows up as two named mismatches.
    for (const auto &[field, value] : values)
        EXPECT_EQ(testsupport::storedText(plan.field(QString::fromLatin1(field))), value) << field;
}

// A sheet saved while the database fails under it: the fault sweep of
// support/SaveFaults.h through the real sheet, opened for each save as a
// discharge order opens it.
TEST_F(DischargeSheetV3Test, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    // Each write of a save noted in the database itself, so that a save
    // rolled back leaves no note either.
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    // The trigger's insert belongs to the same transaction as the write it notes. Only updates of
    // the sheet are noted here; medicines are noted as they are inserted.
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_sheet\" AFTER UPDATE ON \"STATION.tbNurseDischargeInstructions\" "
                                             "BEGIN INSERT INTO \"saves_seen\" VALUES ('sheet'); END"));
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_medicine\" AFTER INSERT ON \"STATION.tbNurseDischargeMedications\" "
                                             "BEGIN INSERT INTO \"saves_seen\" VALUES ('medicine'); END"));
    // The sweep's callbacks take no sheet, so they reach it through this pointer. It is set only
    // while inWindow has the sheet open, and fill and clickSave may run only then.
    Sheet *open = nullptr;
    signAs(kNurse);
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Version-3 sheet");
    kind.inWindow = [&](const std::function<void()> &step) {
        withSheet(patient(), [&](Sheet &sheet) {
            open = &sheet;
            step();
        });
        open = nullptr;
        // What the closed sheet left posted is delivered, as the program's
        // event loop does between clicks, so that no later sheet walks
        // past it.
        QCoreApplication::sendPostedEvents();
    };
    // Fills one complete medicine, after which a blank row stands below it. Typing replaces the
    // cell texts, so this gives the same row 1 when an earlier save of the sweep is already
    // stored.
    kind.fill = [&] {
        open->txtDCRInstructions->setPlainText(QStringLiteral("REST AT HOME"));
        open->txtFFLab->setText(QStringLiteral("CBC"));
        clickCell(*open, 1, 0);
        enterRow(*open, {"PARACETAMOL 500 MG", "ORAL", "1", "", "", "", "", ""});
    };
    kind.clickSave = [&] { open->lblExit[2]->Click(); };
    kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); };
    // The pointer is tested first because the other conditions go through it. Typing counts as
    // kept only if the sheet is still visible and both the instructions and the first medicine are
    // as filled.
    kind.typingKept = [&] {
        return open && open->isVisible() && open->txtDCRInstructions->toPlainText() == QLatin1String("REST AT HOME")
               && open->MSHFlexDCRMEDS->TextMatrix(1, 0) == QLatin1String("PARACETAMOL 500 MG");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// Every statement of the version-3 sheet's opening, each fault in turn, then
// her Save: the stored medicines, which the save deletes and writes from the
// grid, and the stored instructions are never replaced by what was not read.
TEST_F(DischargeSheetV3Test, EachFaultAtEachStatementOfTheOpeningLosesNoStoredMedicine)
{
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"NoticeDate", "2026-12-12 08:00:00"}});
    db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
              QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST AT HOME"}, {"FollowUpLab", "CBC"}});
    // Two different medicines, so that a save from a partly filled grid would show as a missing
    // row and not only as an empty table.
    storedMedicines(kIdNum, {{"PARACETAMOL 500 MG", "ORAL", "1", "", "", "", "", ""},
                             {"CEFUROXIME 500 MG", "ORAL", "1", "", "1", "", "", "AFTER MEALS"}});
    db.connection().runNative(QStringLiteral("CREATE TABLE \"saves_seen\" (\"what\" TEXT)"));
    db.connection().runNative(QStringLiteral("CREATE TRIGGER \"seen_sheet\" AFTER UPDATE ON \"STATION.tbNurseDischargeInstructions\" "
                                             "BEGIN INSERT INTO \"saves_seen\" VALUES ('sheet'); END"));
    signAs(kNurse);
    Sheet *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Version-3 sheet");
    // withSheet() cannot be used: it registers on the fixture's own script and expects the form to
    // be shown. Here the sweep hands in the script to use, and the opening itself is what fails.
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        nurse.onModal(QStringLiteral("frmDCRInstructionMedicationSheetV3"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            open = &static_cast<Sheet &>(form);
            inside();
            putAway(alive);
        });
        discharge::ShowDischargeSheet(patient(), false);
        // Cleared once the form is put away, so that no callback reaches a sheet of an earlier
        // opening; then the events it left posted are delivered before the next one opens.
        open = nullptr;
        QCoreApplication::sendPostedEvents();
    };
    kind.clickSave = [&] { open->lblExit[2]->Click(); };
    // Puts the medicine rows and the two stored texts into one list, so that a loss in either
    // table changes the result.
    kind.stored = [&] {
        const db::Recordset sheet = db.rows(QStringLiteral("STATION..tbNurseDischargeInstructions"), "IDNum = ?", {kIdNum});
        return medicineRows() + QStringList{sheet.text(QStringLiteral("Instructions")), sheet.text(QStringLiteral("FollowUpLab"))};
    };
    kind.written = [&] { return db.connection().query(QStringLiteral("SELECT count(*) FROM saves_seen")).value(0, 0).toInt(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}


// What the nurse types in any cell of the medicine grid and leaves without
// Enter, by a click on another cell or by the save, goes into its cell as
// Enter would store it: a time (`12 NN`), a route, a remark alike.
TEST_F(DischargeSheetV3Test, ATextLeftOpenInAnyCellIsTakenAsEnterTakesIt)
{
    withSheet(patient(), [&](Sheet &sheet) {
        ui::FlexGrid &grid = *sheet.MSHFlexDCRMEDS;
        clickCell(sheet, 1, 0);
        // The third cell is left empty on purpose: Enter still moves on, and the box stands in
        // column 3 with two times of day passed or open.
        enterRow(sheet, {"1 TAB AMLODIPINE 5MG", "ORAL", ""});
        ASSERT_EQ(where(sheet), QStringLiteral("1,3"));
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral("12 NN"));
        // A real mouse click on the grid, unlike clickCell(), which calls the handler itself. The
        // text has to be stored on the way a nurse's click takes.
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 7));
        EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("12 NN"));
        EXPECT_EQ(where(sheet), QStringLiteral("1,7"));
        // A remark left open is the save's too.
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral("after meals"));
        QTest::mouseClick(grid.inputWidget(1), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(1, 1));
        EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("after meals"));
        // The box now offers "ORAL"; selecting it all makes the typing replace it. The new route
        // is left without Enter, so the save has to take it over.
        QTest::keyClick(sheet.txtDCRMEDS, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(sheet.txtDCRMEDS, QStringLiteral("SUBLINGUAL"));
        signAs(kNurse);
        script.answer(ui::vbOK);
        sheet.lblExit[2]->Click();
    });
    // There is one row and no blank one after it: the remark completed the medicine but was left
    // by a click, and only Enter on a remark starts a new row.
    EXPECT_EQ(medicineRows(), QStringList{"1 TAB AMLODIPINE 5MG|SUBLINGUAL||12 NN||||after meals"});
}

} // namespace dischargeSheetV3Test
