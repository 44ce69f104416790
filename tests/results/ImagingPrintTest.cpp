// Printing an imaging result from its sub-tab: the buttons, the staging of
// the radiology printout and the printout itself.

#include "results/ResultsFixture.h"

#include "platform/ui/RichTextBox.h"
#include "platform/ui/WindowWork.h"
#include "results/modImagingPrint.h"
#include "support/SaveFaults.h"

namespace {

// Prints imaging results in two ways: through the buttons of a ResultsTab, and by calling
// modImagingPrint directly with a save declared on the fixture's own window. Either way the result
// is first staged as a row in a printout table, and the report viewer then opens on it, where the
// tests catch the modal form and note its file, caption and parameters. The tests then compare the
// staged rows with what was there before, for success, for a missing result and for a failing
// statement. A print through the tab needs the list loaded, a row set and clicked, and only then
// the view button, which that click enables.
class ImagingPrintTest : public ResultsTest
{
protected:
    ImagingPrintTest()
    {
        tab.setPatient(renalPatient());
        // Stands in for the nurse's rights: each question is recorded in asked and answered with
        // granted, so a test sees both whether a right was checked and what a refusal does.
        tab.hasNurseRight = [this](const QString &right) {
            asked << right;
            return granted;
        };
    }

    static PatientInWork renalPatient()
    {
        PatientInWork p = patient(QStringLiteral("2610439"));
        p.HospNum = QStringLiteral("00334801");
        // Civil status and sex are set here because the staged x-ray row repeats them, as MARRIED
        // and M.
        p.CivilStatus = QStringLiteral("MARRIED");
        p.Sex = QStringLiteral("M");
        return p;
    }

    // Counts every row of the table, other admissions' included, so an expected number must allow
    // for rows the test inserted itself.
    int staged(const QString &table = QStringLiteral("RADIOLOGY..tbRadioResult"))
    {
        return db.count(table);
    }

    ResultsTab tab;
    QStringList asked;
    bool granted = true;
    /// The module's printouts staged as the saves of a window of the test's own.
    QWidget window;
    // Members are built in the order they are declared: the window, then the work on it, then the
    // saves declared from that work. Moving one up would use an object not yet built.
    ui::WindowWork work{&window};
    const ui::WindowWork::Save stage = work.declareSave(modImagingPrint::kStageRadiologyResults);
    const ui::WindowWork::Save stageMri = work.declareSave(QStringLiteral("RADIOLOGY..spMRI_ResultPrint"));
    const ui::WindowWork::Save stageWomensCenter = work.declareSave(QStringLiteral("RADIOLOGY..spWC_ResultPrint"));
};

TEST_F(ImagingPrintTest, ButtonsByTheirTable)
{
    struct Case
    {
        int subTab;
        QMap<int, QPushButton *> *buttons;
        // Keys into the button map, not positions. Refresh and view are 0 and 2 on four of the
        // sub-tabs, but 3 and 1 on the women's center.
        int refresh;
        int view;
        bool rightOnRefresh;
        const char *file;
        const char *caption;
        const char *title;
        const char *trans;
        // X-ray, ultrasound and CT stage into one table, MRI and the women's center into another.
        const char *stagedIn;
    };
    const Case cases[] = {
        {ResultsTab::SubXray, &tab.cmdResultX, 0, 2, true, "RadioResult.Rpt", "Xray Result", "X-RAY SECTION",
         "XR26110088", "RADIOLOGY..tbRadioResult"},
        {ResultsTab::SubUltrasound, &tab.cmdResultU, 0, 2, true, "RadioResult.Rpt", "ULTRASOUND Result",
         "ULTRASOUND SECTION", "US26120009", "RADIOLOGY..tbRadioResult"},
        {ResultsTab::SubCT, &tab.cmdCTexit, 0, 2, false, "RadioResult.Rpt", "CTSCAN Result", "C.T. SCAN SECTION",
         "CT26120004", "RADIOLOGY..tbRadioResult"},
        {ResultsTab::SubMRI, &tab.cmdMRIResult, 0, 2, true, "MRIResult.rpt", "MRI Result", "MAGNETIC RESONANCE IMAGING",
         "MR26120002", "RADIOLOGY..tbMRIWCResultPrint"},
        {ResultsTab::SubWomen, &tab.cmdResultWC, 3, 1, true, "RadioResult.rpt", "Center for Women Result",
         "CENTER FOR WOMEN", "WC26120003", "RADIOLOGY..tbMRIWCResultPrint"},
    };
    // The setting must reach the viewer as its DisablePrintExport; the files, captions and titles
    // must be the same with or without it.
    for (const bool locked : {false, true}) {
        setting(QStringLiteral("NurseDisablePrintAllResults"), locked ? QStringLiteral("1") : QStringLiteral("0"));
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.caption)).arg(locked).toStdString());
            PatientInWork p = renalPatient();
            // The women's center result is listed under another admission than the other four.
            if (c.subTab == ResultsTab::SubWomen)
                p.IdNum = QStringLiteral("2610525");
            tab.setPatient(p);
            // Refresh: the list again, the right asked except on CT.
            asked.clear();
            // Set to true with the right refused, so the refresh shows by this flag whether it
            // asked: it drops to false where the right is checked, and stays true on CT, where
            // nothing is asked.
            modStart::AllowReportPrint = true;
            granted = false;
            (*c.buttons)[c.refresh]->click();
            EXPECT_EQ(asked.size(), c.rightOnRefresh ? 1 : 0);
            EXPECT_EQ(modStart::AllowReportPrint, !c.rightOnRefresh);

            ui::FlexGrid *grid = c.subTab == ResultsTab::SubXray         ? tab.mshflexXray
                                 : c.subTab == ResultsTab::SubUltrasound ? tab.mshflexUltra
                                 : c.subTab == ResultsTab::SubCT         ? tab.mshflexCT
                                 : c.subTab == ResultsTab::SubMRI        ? tab.MSHFlexMRI
                                                                         : tab.mshWCResults;
            // Makes sure that row 1 is the result meant before it is printed; the test stops here
            // if the list comes in another order.
            ASSERT_EQ(grid->TextMatrix(1, 1), QLatin1String(c.trans));
            grid->setRow(1);
            // Invoked by name, this runs the grid's Click as a mouse click would, and with it the
            // tab's handler that enables the view button.
            QMetaObject::invokeMethod(grid, "Click");
            QPushButton *view = (*c.buttons)[c.view];
            ASSERT_TRUE(view->isEnabled());
            asked.clear();
            QList<ShownReport> shown;
            bool printAllowed = true;
            // Runs while the viewer is open, so flag, caption, file and title are copied out at
            // that moment and compared after the click has returned.
            script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
                printAllowed = modStart::AllowReportPrint;
                ShownReport seen;
                seen.caption = form.windowTitle();
                seen.locked = static_cast<frmReportViewer &>(form).DisablePrintExport;
                // Keeps what follows the last backslash, so a path ending in \RadioResult.Rpt
                // gives RadioResult.Rpt wherever the reports are kept.
                seen.file = modStart::Report->requestedPath().section(u'\\', -1);
                seen.values << modStart::Report->parameterValue(QStringLiteral("Title")).toString();
                shown << seen;
            });
            view->click();
            // The right is still refused here. That doesn't stop the view: the viewer opens all
            // the same, only with printing not allowed. CT, which asked nothing on refresh, asks
            // here too.
            EXPECT_EQ(asked, QStringList{QStringLiteral("16")});
            EXPECT_FALSE(printAllowed);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].file, QLatin1String(c.file));
            EXPECT_EQ(shown[0].caption, QLatin1String(c.caption));
            EXPECT_EQ(shown[0].values, QStringList{QLatin1String(c.title)});
            EXPECT_EQ(shown[0].locked, locked);
            // A finished view uses up the choice: the button stays off until a row is clicked
            // again.
            EXPECT_FALSE(view->isEnabled());
            // At least one rather than exactly one, because cases sharing a table may leave their
            // rows in it for the next.
            EXPECT_GE(db.count(QLatin1String(c.stagedIn)), 1);
            EXPECT_TRUE(script.shown().size() == 1);
            // Emptied so that the next case's check for a single entry doesn't count this one.
            script.clearShown();
        }
    }
}

TEST_F(ImagingPrintTest, XrayStagesTheResultAndPrintsItsFiveValues)
{
    // An earlier printout of another admission stays staged.
    db.insert(QStringLiteral("RADIOLOGY..tbRadioResult"),
              QVariantMap{{QStringLiteral("UserID"), QString()}, {QStringLiteral("AdmNum"), QStringLiteral("2610424")}});
    tab.LoadXrayResults();
    tab.mshflexXray->setRow(1);
    tab.mshflexXray_Click();
    QList<ShownReport> shown;
    const QString pdf = dir.filePath(QStringLiteral("xray.pdf"));
    // Must be set up before the click, since the viewer opens and closes within it. The second
    // argument has the printout written to a file, which is read back as text further down.
    expectViewer(shown, pdf);
    tab.cmdResultX[2]->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].values.mid(0, 5),
              (QStringList{QStringLiteral("X-RAY SECTION"), modStart::CompanyName, modStart::CompanyAddress, QString(),
                           QStringLiteral("2610439")}));
    // Two rows: the earlier one of 2610424, which staging must not touch, and the new one of
    // 2610439.
    EXPECT_EQ(staged(), 2);
    const db::Recordset row =
        db.rows(QStringLiteral("RADIOLOGY..tbRadioResult"), QStringLiteral("AdmNum = ?"), {QStringLiteral("2610439")});
    ASSERT_EQ(row.recordCount(), 1);
    QStringList values;
    // Read by column position, so the expected list follows the table's column order. A null turns
    // into an empty string here and can't be told from one.
    for (int i = 0; i < row.fieldCount(); ++i)
        values << row.value(0, i).toString();
    // The eleventh and twelfth values are taken from the grid and from the stored result instead
    // of being written out, so the row must carry over exactly what those hold.
    const QStringList expected{QStringLiteral("O'BRIEN, MARGARET ROSE"),
                               QStringLiteral("00334801"),
                               QStringLiteral("JESSOP, ROBERT NEIL"),
                               QStringLiteral("KUB (PLAIN ABDOMEN)"),
                               QStringLiteral("MARRIED"),
                               QStringLiteral("61"),
                               QStringLiteral("M"),
                               QStringLiteral("2610439"),
                               QStringLiteral("X-2611-0088"),
                               QStringLiteral("412"),
                               tab.mshflexXray->TextMatrix(1, 3),
                               db.rows(QStringLiteral("RADIOLOGY..tbXRResult")).value(0, QStringLiteral("Interpretation")).toString(),
                               QStringLiteral("NAKAMURA, HELEN "),
                               QStringLiteral("7 Perez Boulevard, Dagupan City"),
                               QString(),
                               QStringLiteral("X-2611-0088"),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("R01"),
                               QString(),
                               QString()};
    EXPECT_EQ(values, expected);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("X-RAY SECTION"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("O'BRIEN, MARGARET ROSE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("KUB (PLAIN ABDOMEN)"))) << text.toStdString();
    // The reading stored as rich text prints as what it says.
    EXPECT_TRUE(text.contains(QStringLiteral("IMPRESSION:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Radio-opaque density"))) << text.toStdString();
    // rtf1 and fonttbl are words from the head of a rich text document. Finding them on the page
    // would mean that the markup was printed instead of the reading.
    EXPECT_FALSE(text.contains(QStringLiteral("rtf1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("fonttbl"))) << text.toStdString();
}

TEST_F(ImagingPrintTest, NoDetailRowStagesAndShowsNothing)
{
    db.insert(QStringLiteral("RADIOLOGY..tbRadioResult"),
              QVariantMap{{QStringLiteral("UserID"), QString()}, {QStringLiteral("AdmNum"), QStringLiteral("2610439")}});
    modImagingPrint::ImagingPrint print;
    print.kind = 2; // CT asks kind 2: the x-ray number is no CT result
    print.transNo = QStringLiteral(" XR26110088 ");
    print.idNum = QStringLiteral("2610439");
    // Finding nothing is not an error: the call returns false without a message, and it leaves the
    // admission's earlier row alone, so the count stays at 1.
    EXPECT_FALSE(modImagingPrint::PrintRadiologyResult(stage, print));
    EXPECT_EQ(staged(), 1);
    EXPECT_TRUE(script.shown().isEmpty());
    // The same number now matches its kind, and the blanks around it don't prevent that. The count
    // is 1 again because the admission's earlier row gives way to the new one instead of being
    // joined by it.
    print.kind = 1;
    print.title = QStringLiteral("X-RAY SECTION");
    QList<ShownReport> shown;
    expectViewer(shown);
    EXPECT_TRUE(modImagingPrint::PrintRadiologyResult(stage, print));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(staged(), 1);
}

TEST_F(ImagingPrintTest, AFailedStagingKeepsTheEarlierPrintout)
{
    db.insert(QStringLiteral("RADIOLOGY..tbRadioResult"),
              QVariantMap{{QStringLiteral("UserID"), QString()},
                          {QStringLiteral("AdmNum"), QStringLiteral("2610439")},
                          {QStringLiteral("ExamName"), QStringLiteral("EARLIER")}});
    // Without a reader's code the result is refused while being staged.
    db.exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET RadCode = NULL"));
    modImagingPrint::ImagingPrint print;
    print.transNo = QStringLiteral("XR26110088");
    print.idNum = QStringLiteral("2610439");
    script.answer(ui::vbOK);
    EXPECT_FALSE(modImagingPrint::PrintRadiologyResult(stage, print));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    const db::Recordset rows = db.rows(QStringLiteral("RADIOLOGY..tbRadioResult"));
    ASSERT_EQ(rows.recordCount(), 1);
    // The old row is still there, so removing it and writing the new one stand or fall together. A
    // removal kept after the refused insert would have left the table empty.
    EXPECT_EQ(rows.value(0, QStringLiteral("ExamName")).toString(), QStringLiteral("EARLIER"));
}

TEST_F(ImagingPrintTest, AViewThatFailedStaysOfferedOneThatFoundNoResultIsDone)
{
    struct Case
    {
        const char *name;
        const char *statement;
        int subTab;
        // The two outcomes go together: a failure is reported and the button stays on for another
        // try, while a result no longer there brings no message and turns the button off.
        bool reported;
        bool viewAfter;
    };
    // The damage done by one case stays in the database for the next, so the case that deletes the
    // x-ray results has to come last.
    const Case cases[] = {
        // The workspace refuses a reading without its radiologist's code.
        {"x-ray without reader code", "UPDATE RADIOLOGY..tbXRResult SET RadCode = NULL", ResultsTab::SubXray, true, true},
        {"MRI without encoder", "UPDATE RADIOLOGY..tbMRIResult SET Encoder = NULL", ResultsTab::SubMRI, true, true},
        {"x-ray whose result is gone", "DELETE FROM RADIOLOGY..tbXRResult", ResultsTab::SubXray, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new tab for each case, so that no list or button state is carried over from the one
        // before.
        ResultsTab fresh;
        fresh.setPatient(renalPatient());
        fresh.hasNurseRight = [](const QString &) { return true; };
        const bool mri = c.subTab == ResultsTab::SubMRI;
        ui::FlexGrid *grid = mri ? fresh.MSHFlexMRI : fresh.mshflexXray;
        QPushButton *view = mri ? fresh.cmdMRIResult[2] : fresh.cmdResultX[2];
        (mri ? fresh.cmdMRIResult[0] : fresh.cmdResultX[0])->click();
        grid->setRow(1);
        QMetaObject::invokeMethod(grid, "Click");
        ASSERT_TRUE(view->isEnabled());
        // Done only after the row was chosen and the button enabled. Earlier, the damage could
        // already show in the list, and the view itself would not be tested.
        db.exec(QString::fromLatin1(c.statement));
        if (c.reported)
            script.answer(ui::vbOK);
        // The script keeps its messages over the whole loop, so each case counts only those added
        // by its own click.
        const qsizetype before = script.shown().size();
        view->click();
        EXPECT_EQ(script.shown().size() - before, c.reported ? 1 : 0);
        EXPECT_EQ(view->isEnabled(), c.viewAfter);
    }
}

TEST_F(ImagingPrintTest, MriAndWomensCenterSendTheSexWord)
{
    // Only a capital M gives Male. Every other code tried, a small m and an empty one included,
    // gives Female.
    const struct
    {
        const char *code;
        const char *word;
    } cases[] = {{"M", "Male"}, {"m", "Female"}, {"F", "Female"}, {"", "Female"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        for (const auto department : {modImagingPrint::Department::MRI, modImagingPrint::Department::WomensCenter}) {
            const bool mri = department == modImagingPrint::Department::MRI;
            modImagingPrint::ImagingPrint print;
            print.transNo = mri ? QStringLiteral("MR26120002") : QStringLiteral("WC26120003");
            print.idNum = QStringLiteral("2610439");
            print.sex = QLatin1String(c.code);
            print.patientName = QStringLiteral("O'BRIEN, MARGARET ROSE");
            QList<ShownReport> shown;
            expectViewer(shown);
            EXPECT_TRUE(modImagingPrint::PrintMRIWCResult(mri ? stageMri : stageWomensCenter, department, print));
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].values.size(), 11);
            // Skips the first five of the eleven values and compares the remaining six; among them
            // only the last differs between the departments.
            EXPECT_EQ(shown[0].values.mid(5),
                      (QStringList{QStringLiteral("RAD0003"), QStringLiteral("VERIFIER"), QStringLiteral("RADIOLOGIST"),
                                   QString(), QStringLiteral("INTERPRETATION"), mri ? QStringLiteral("R01") : QStringLiteral("R02")}));
            // Both departments write to the same table under the same admission, so the rows are
            // told apart by department. After eight prints each department still has one row, the
            // one with the latest sex word.
            const db::Recordset rows = db.rows(QStringLiteral("RADIOLOGY..tbMRIWCResultPrint"), QStringLiteral("Department = ?"),
                                               {mri ? QStringLiteral("MRI") : QStringLiteral("WC")});
            ASSERT_EQ(rows.recordCount(), 1); // the earlier print of the same nurse and admission replaced
            EXPECT_EQ(rows.value(0, QStringLiteral("Sex")).toString(), QLatin1String(c.word));
            EXPECT_EQ(rows.value(0, QStringLiteral("CTNum")).toString(), QStringLiteral("CTNUM"));
            EXPECT_EQ(rows.value(0, QStringLiteral("PatientName")).toString(), QStringLiteral("O'BRIEN, MARGARET ROSE"));
        }
    }
}

// An x-ray result printed while the database fails under its staging: the
// printout's row staged whole and the printout shown, or nothing staged and
// the nurse told so, with the result still there to print again.
TEST_F(ImagingPrintTest, EachFaultAtEachStatementOfTheStagingIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    tab.LoadXrayResults();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("X-ray result staged for its printout");
    // The table is emptied before each step, so that written() counts only what the attempt at
    // hand has staged and not a row left by the one before.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioResult"));
        step();
    };
    // The printout shown ends the nurse's print; until then the result
    // she chose is hers to print again.
    bool printoutShown = false;
    kind.form = [&](QDialog &form) {
        // Once set, this stays set for the rest of the attempt, even if another dialog follows the
        // viewer.
        printoutShown = printoutShown || form.objectName() == QLatin1String("frmReportViewer");
        // Lives until the end of the function, so it is in force while the form closes.
        const ui::LeaveGuard::Unasked unasked;
        form.close();
    };
    // Nothing is typed for a printout; choosing the row takes the place of filling in a form, and
    // that happens at each click.
    kind.fill = [] {};
    // The row is chosen again before every attempt because a finished view turns the button off,
    // and clicking a disabled button does nothing. The flag is lowered first, so that it speaks
    // for this attempt alone.
    kind.clickSave = [&] {
        printoutShown = false;
        tab.mshflexXray->setRow(1);
        QMetaObject::invokeMethod(tab.mshflexXray, "Click");
        tab.cmdResultX[2]->click();
    };
    kind.written = [&] { return staged(); };
    // What is kept here is the nurse's chosen result: it counts as kept for as long as no printout
    // has been shown.
    kind.typingKept = [&] { return !printoutShown; };
    // A sweep may return several sets of counts, and each one has to be clean.
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// An MRI's and a women's center result printed while the database fails
// under their staging: the user's earlier printout of the admission replaced
// once and the printout shown, or nothing staged and the nurse told so, the
// result still there to view again.
TEST_F(ImagingPrintTest, EachFaultAtEachStatementOfAnMriOrWomensCenterStagingIsToldAsItEndedAndStagedOnce)
{
    modStart::InstallErrorReporter();
    struct Case
    {
        const char *name;
        // Each result is reached through its own admission, so the patient is set and the list
        // read again for every case before its sweep starts.
        const char *idNum;
        int subTab;
        QMap<int, QPushButton *> *buttons;
        int refresh;
        int view;
    };
    const Case cases[] = {
        {"MRI result staged for its printout", "2610439", ResultsTab::SubMRI, &tab.cmdMRIResult, 0, 2},
        {"Women's center result staged for its printout", "2610525", ResultsTab::SubWomen, &tab.cmdResultWC, 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PatientInWork p = renalPatient();
        p.IdNum = QLatin1String(c.idNum);
        tab.setPatient(p);
        (*c.buttons)[c.refresh]->click();
        ui::FlexGrid *grid = c.subTab == ResultsTab::SubMRI ? tab.MSHFlexMRI : tab.mshWCResults;
        testsupport::SaveSweepKind kind;
        kind.name = QLatin1String(c.name);
        kind.inWindow = [&](const std::function<void()> &step) {
            // MRI and the women's center share this table, so emptying it before each step also
            // clears what the other case's sweep left behind.
            db.exec(QStringLiteral("DELETE FROM RADIOLOGY..tbMRIWCResultPrint"));
            step();
        };
        // The printout shown ends the nurse's print; until then the result
        // she chose is hers to view again.
        bool printoutShown = false;
        // These functions refer to the case, the grid and the flag of the current round. The sweep
        // therefore has to run inside the same round, while they still exist.
        kind.form = [&](QDialog &form) {
            printoutShown = printoutShown || form.objectName() == QLatin1String("frmReportViewer");
            const ui::LeaveGuard::Unasked unasked;
            form.close();
        };
        kind.fill = [] {};
        kind.clickSave = [&] {
            printoutShown = false;
            // The order matters: the click works on the row set just before it, and enables the
            // button pressed after it.
            grid->setRow(1);
            QMetaObject::invokeMethod(grid, "Click");
            (*c.buttons)[c.view]->click();
        };
        // The table is named because staged() counts the radiology table by default, where neither
        // of these two results is written.
        kind.written = [&] { return staged(QStringLiteral("RADIOLOGY..tbMRIWCResultPrint")); };
        kind.typingKept = [&] { return !printoutShown; };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }
}

} // namespace
