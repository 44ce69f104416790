// A discharged patient's earlier admission in the result viewer: its
// laboratory, pulmonary, neurology, rehabilitation and nuclear-medicine
// lists read afresh at every choice, the laboratory page as the viewer keeps
// it, the laboratory viewings (and their log at the hospital that
// re-validates), the pulmonary and neurology printouts, and the pulmonary
// page laid out for printing.

#include "results/ResultsFixture.h"
#include "support/Signature.h"

#include "components/clscurrentuser.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/Controls.h"
#include "results/frmDischargeViewing.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QPlainTextEdit>

namespace pastAdmissionResults_test {

/// The row of `grid` whose column `col` reads `text`; 0 when none does.
int rowOf(const ui::FlexGrid *grid, int col, const QString &text)
{
    // Row 0 holds the headings and is skipped, which leaves 0 free to mean that nothing was found.
    // The text is compared exactly, blanks included, and the first match wins.
    for (int row = 1; row < grid->Rows(); ++row) {
        if (grid->TextMatrix(row, col) == text)
            return row;
    }
    return 0;
}

// Makes the reading of results countable and leaves the opening of the viewer to each test, so
// that settings and rows can be put in place before the form loads.
class PastAdmissionResultsTest : public ResultsTest
{
protected:
    PastAdmissionResultsTest()
    {
        // Installed in the constructor, before any viewer exists, so the reads of the first
        // activation are counted too. The fixture keeps a share of the object to look at its calls
        // afterwards.
        counting = std::make_shared<CountingResults>();
        modStart::ResultsActivity = counting;
    }

    /// PEMBERTON's pyelonephritis stay, opened as the search opens it.
    frmDischargeViewing &openPemberton()
    {
        // Only the two numbers identify the stay. The form must be loaded before it gets the
        // patient, and it is activated last. After an unload, calling this again opens the viewer
        // anew under the settings of that moment.
        PatientInWork stay;
        stay.IdNum = QStringLiteral("2610416");
        stay.HospNum = QStringLiteral("00253645");
        frmDischargeViewing &viewer = ui::form<frmDischargeViewing>();
        viewer.load();
        viewer.setPatient(stay);
        viewer.Form_Activate();
        return viewer;
    }

    /// The message boxes shown so far (the script also records forms).
    int messages() const
    {
        // The comparison yields 0 or 1 and is added up, so a report viewer among the recorded
        // dialogs does not raise the count.
        int count = 0;
        for (const ui::ShownDialog &shown : script.shown())
            count += shown.kind == ui::DialogKind::Message;
        return count;
    }

    std::shared_ptr<CountingResults> counting;
};

} // namespace pastAdmissionResults_test

using namespace pastAdmissionResults_test;

// Chooses each list once in the viewer and once in a workspace tab, files a new row, leaves and
// returns, and looks for the row in both. The same stay is open on both sides, so a difference can
// only come from when they read.
TEST_F(PastAdmissionResultsTest, ViewerReadsEachListAtEveryChoiceAndTheXrayListAtEveryActivation)
{
    // A result filed while the list is on screen: the viewer shows it at the
    // next choice of its department, the workspace only after a Refresh.
    struct Case
    {
        ResultsTab::SubTab tab;
        const char *filed;
        // A pointer to member lets one case name the same grid in two tabs, the viewer's and the
        // workspace's.
        ui::FlexGrid *ResultsTab::*grid;
        // The column that holds the text searched for: 5 in the neurology list, 1 in the others.
        int col;
        const char *shown;
    };
    const Case cases[] = {
        {ResultsTab::SubLaboratory,
         "INSERT INTO LABORATORY..tbLabResults (IDNum, RequestNum, Section, ExamName, TestName, Result, ResultDate) "
         "VALUES ('2610416', 'LB26100399', 'HEMATOLOGY', 'PLATELET COUNT', 'PLATELET COUNT', '240', '2026-10-16 06:00:00')",
         &ResultsTab::mshflexLab, 1, "LB26100399"},
        {ResultsTab::SubPulmonary,
         "INSERT INTO STATION..tbPulmoResult (RequestNum, IDNum, ExamName, TransDate, ResultDate, FormType) "
         "VALUES ('RT26100199', '2610416', 'SPIROMETRY', '2026-10-15 09:00:00', '2026-10-15 10:00:00', 'S')",
         &ResultsTab::mshflexPulmo, 1, "RT26100199"},
        {ResultsTab::SubNeurology,
         "INSERT INTO STATION..tbNeuroResult (Code, Description, RequestDate, RequestNum, IDNum, Section, FileNumber) "
         "VALUES ('N002', 'ELECTROMYOGRAPHY', '2026-10-15 13:00:00', 'NE26100099', '2610416', 'B', 'EMG-2610-001')",
         &ResultsTab::mshflexNeuro, 5, "NE26100099"},
        {ResultsTab::SubRehabilitation,
         "INSERT INTO STATION..tbPTResult (RefNum, RequestNum, IDNum, ExamName, ResultDate) "
         "VALUES ('PT-0099', 'PT26100099', '2610416', 'GAIT TRAINING', '2026-10-16 09:00:00')",
         &ResultsTab::mshflexPT, 1, "PT-0099"},
        {ResultsTab::SubNuclear,
         "INSERT INTO RADIOLOGY..tbNucResult (Requestnum, IDNum, ExamName, TransDate, ResultDate) "
         "VALUES ('NM26100099', '2610416', 'BONE SCAN', '2026-10-15 09:00:00', '2026-10-15 15:00:00')",
         &ResultsTab::mshflexNuclear, 1, "NM26100099"},
    };
    frmDischargeViewing &v = openPemberton();
    ResultsTab workspace;
    // The workspace gets the same stay and hospital number as the viewer, so both lists draw on
    // the same rows.
    PatientInWork pemberton = patient(QStringLiteral("2610416"));
    pemberton.HospNum = QStringLiteral("00253645");
    workspace.setPatient(pemberton);
    // Raised so that the workspace reads each list at its first choice and both sides start from a
    // filled list.
    for (bool *flag : {&modStart::NeedLoadLab, &modStart::NeedLoadPulmo, &modStart::NeedLoadNeuro, &modStart::NeedLoadPT,
                       &modStart::NeedLoadNuclear})
        *flag = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        for (ResultsTab *tab : {v.resultsTab, &workspace}) {
            tab->tabSSTab2->setTab(c.tab);
            // More than the heading row is required, since an empty workspace list would later
            // pass for one that was merely not read again.
            ASSERT_GT(((*tab).*c.grid)->Rows(), 1);
        }
        db.exec(QString::fromLatin1(c.filed));
        for (ResultsTab *tab : {v.resultsTab, &workspace}) {
            // The heart tab is chosen in between so that coming back is a real change of tab.
            tab->tabSSTab2->setTab(ResultsTab::SubHeart);
            tab->tabSSTab2->setTab(c.tab);
        }
        const QString shown = QString::fromLatin1(c.shown);
        EXPECT_GT(rowOf(v.resultsTab->*c.grid, c.col, shown), 0);
        EXPECT_EQ(rowOf(workspace.*c.grid, c.col, shown), 0);
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // The x-ray list: read at each activation, never by choosing its tab.
    const int xray = int(counting->calls.filter(QStringLiteral("1/2610416")).size());
    EXPECT_EQ(xray, 1);
    v.resultsTab->tabSSTab2->setTab(ResultsTab::SubXray);
    v.resultsTab->tabSSTab2->setTab(ResultsTab::SubLaboratory);
    v.resultsTab->tabSSTab2->setTab(ResultsTab::SubXray);
    EXPECT_EQ(counting->calls.filter(QStringLiteral("1/2610416")).size(), xray);
    v.Form_Activate();
    // The second activation adds exactly one read to the number noted before, while the three tab
    // changes added none.
    EXPECT_EQ(counting->calls.filter(QStringLiteral("1/2610416")).size(), xray + 1);
}

// Compares the viewer's laboratory page with the workspace's on the same stay, with the remarks
// and status setting on, and then moves the open viewer to a stay without results.
TEST_F(PastAdmissionResultsTest, LaboratoryPageOfThePastAdmissionBesideTheWorkspaces)
{
    setting(QStringLiteral("NursesLabResultRemarksandStatus"), QStringLiteral("1"));
    frmDischargeViewing &v = openPemberton();
    ResultsTab workspace;
    PatientInWork pemberton = patient(QStringLiteral("2610416"));
    workspace.setPatient(pemberton);
    ResultsTab &past = *v.resultsTab;
    past.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    workspace.LoadLabResults();

    // Six columns after the fixed one, without remarks and status.
    EXPECT_EQ(past.mshflexLab->Cols(), 7);
    EXPECT_EQ(past.mshflexLab->TextMatrix(0, 6).trimmed(), QStringLiteral("Reference"));
    EXPECT_EQ(workspace.mshflexLab->Cols(), 9);
    // Columns count from 0, so 8 is the last of the workspace's nine and one of the two that the
    // viewer leaves out.
    EXPECT_EQ(workspace.mshflexLab->TextMatrix(1, 8), QStringLiteral("RELEASED"));

    // Tints by the sections' older names only.
    struct Tint
    {
        const char *request;
        QColor past;
        QColor workspace;
    };
    // An invalid colour in `past` means that the viewer must not show the workspace's tint. So
    // LB26100305 is green in the workspace and anything but that green in the viewer.
    const Tint tints[] = {
        {"LB26100301", QColor(255, 128, 255), QColor(255, 128, 255)},
        {"LB26100302", QColor(255, 128, 128), QColor(255, 128, 128)},
        {"LB26100303", QColor(255, 192, 192), QColor(255, 192, 192)},
        {"LB26100305", QColor(), QColor(128, 255, 128)},
    };
    for (const Tint &t : tints) {
        SCOPED_TRACE(t.request);
        const int row = rowOf(past.mshflexLab, 1, QLatin1String(t.request));
        ASSERT_GT(row, 0);
        // Columns 1 and 6 are the first and last after the fixed one, so a tint that stopped short
        // of the end of the row would be noticed.
        for (int col : {1, 6}) {
            if (t.past.isValid())
                EXPECT_EQ(past.mshflexLab->CellBackColor(row, col), t.past);
            else
                EXPECT_NE(past.mshflexLab->CellBackColor(row, col), t.workspace);
        }
        // The row is looked up again in the workspace's grid, so the check does not need both
        // lists to have the same order.
        const int wsRow = rowOf(workspace.mshflexLab, 1, QLatin1String(t.request));
        EXPECT_EQ(workspace.mshflexLab->CellBackColor(wsRow, 8), t.workspace);
    }

    // The table holds the stay's exams; a row click offers the view per
    // exam, the view per charge slip only once the table was opened.
    EXPECT_TRUE(past.cmdTabular->isEnabled());
    // The current row has to be set before the click handler runs, as the handler takes the charge
    // slip number from it.
    past.mshflexLab->setRow(rowOf(past.mshflexLab, 1, QStringLiteral("LB26100302")));
    past.mshflexLab_Click();
    EXPECT_EQ(past.SelectedLabReference, QStringLiteral("CS2610-0871"));
    EXPECT_TRUE(past.cmdLabView[0]->isEnabled());
    EXPECT_FALSE(past.cmdLabView[1]->isEnabled());
    // In the workspace the view per charge slip is offered right after a row click, without the
    // table having been opened.
    workspace.mshflexLab->setRow(1);
    workspace.mshflexLab_Click();
    EXPECT_TRUE(workspace.cmdLabView[1]->isEnabled());
    // The first click opens the table and renames the button; the second, further down, returns to
    // the list. From then on both views are offered.
    past.cmdTabular->click();
    EXPECT_EQ(past.cmdTabular->text(), QStringLiteral("View Complete List"));
    EXPECT_TRUE(past.cmdPrintTab->isEnabled());
    // A click on the table offers no graph here.
    past.mshflexLabTabular->setRow(2);
    past.mshflexLabTabular_Click();
    EXPECT_TRUE(script.shown().isEmpty());
    past.cmdTabular->click();
    EXPECT_TRUE(past.cmdLabView[0]->isEnabled() && past.cmdLabView[1]->isEnabled());

    // A stay without laboratory results: a disabled list, no table offered.
    PatientInWork empty;
    // The new stay is given to the open viewer while the laboratory page is in front, and its list
    // is brought up by the page's own button instead of a change of tab.
    empty.IdNum = QStringLiteral("2600869B");
    empty.HospNum = QStringLiteral("00278810");
    v.setPatient(empty);
    past.cmdExitResultL[1]->click();
    EXPECT_FALSE(past.mshflexLab->isEnabled());
    EXPECT_FALSE(past.cmdTabular->isEnabled());
    EXPECT_FALSE(past.cmdLabView[0]->isEnabled() || past.cmdLabView[1]->isEnabled());
}

// Presses both view buttons at a hospital that does not log viewings and at one that does, with a
// signature given or abandoned, and compares what reached the laboratory viewer with what was
// written to the history table.
TEST_F(PastAdmissionResultsTest, LaboratoryViewingsHandTheViewerThePastAdmissionAndLogWhereTheNurseSigns)
{
    // The station's print controls are on, and the workspace's last viewing
    // left the viewer printing-locked and tagging: none of it carries over.
    setting(QStringLiteral("DisableLabPrintResult"), QStringLiteral("1"));
    setting(QStringLiteral("NurseEnableLabPrintTagging"), QStringLiteral("1"));
    auto viewer = std::make_shared<RecordingViewer>();
    viewer->isNurse = true;
    viewer->DisablePrintButton = true;
    viewer->PrintedByStation = true;
    // The test keeps its own share of the viewer and reads the calls and the handed-over values
    // from it after each click.
    modStart::LabResultViewerObject = viewer;
    frmDischargeViewing &v = openPemberton();
    ResultsTab &past = *v.resultsTab;
    past.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    const QString nurse = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();

    struct Case
    {
        const char *client;
        int button;
        const char *validated; // "" the nurse abandons the signing
        bool viewed;
        // Empty for the view per charge slip, which covers the whole slip. It is null in the
        // abandoned cases, where the loop moves on before reading it.
        const char *request;   // handed to the viewer and logged
        const char *logged;    // the history row's kind, or none
    };
    // Without a hospital code nobody signs and the viewing runs under the nurse's own code. At
    // `BDN` the signer 10233 takes that place, and abandoning the signing stops the viewing.
    const Case cases[] = {
        {"", 0, "", true, "LB26100302", nullptr},
        {"", 1, "", true, "", nullptr},
        {"BDN", 0, "10233", true, "LB26100302", "Per exam"},
        {"BDN", 1, "10233", true, "", "Per Chargeslip"},
        {"BDN", 0, "", false, nullptr, nullptr},
        {"BDN", 1, "", false, nullptr, nullptr},
    };
    // Running totals across the cases. Four of the six reach the viewer and two of those are
    // logged, so the totals end at 4 and 2. An abandoned case compares with the unchanged totals,
    // which exposes a stray call or row.
    int viewings = 0;
    int logged = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 '%3'").arg(QLatin1String(c.client)).arg(c.button).arg(QLatin1String(c.validated)).toStdString());
        modStart::ClientName = QLatin1String(c.client);
        // A viewing disables the button again, so the row is clicked anew in each pass before the
        // next view.
        past.mshflexLab->setRow(rowOf(past.mshflexLab, 1, QStringLiteral("LB26100302")));
        past.mshflexLab_Click();
        if (c.button == 1) {
            // The view per charge slip is offered only after the table was opened once, so the
            // table is opened and closed again first.
            past.cmdTabular->click();
            past.cmdTabular->click();
        }
        const QString validated = QLatin1String(c.validated);
        // Built in one of two ways and gone at the end of the pass, so each case has a signing of
        // its own. An empty one stands for a nurse who abandons it. Cases without a hospital code
        // get that one too, and there the count of 0 shows that signing never came up.
        std::optional<testsupport::Signature> signature;
        if (validated.isEmpty())
            signature.emplace(std::nullopt);
        else
            signature.emplace(modUserChecks::Signer{validated, {}, {}});
        // Set back one second because the stored time may lack fractions. A click at 10:00:00.7
        // stored as 10:00:00 would otherwise lie before the start; with the shift to 09:59:59.7
        // the difference is 0 whole seconds and passes.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        past.cmdLabView[c.button]->click();
        // Only where the hospital logs who viewed does the nurse sign.
        EXPECT_EQ(signature->showings(), *c.client ? 1 : 0);
        EXPECT_EQ(messages(), 0);
        if (!c.viewed) {
            // Nobody signed: no viewing, no log, the button stays offered.
            EXPECT_EQ(viewer->calls, viewings);
            EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), logged);
            EXPECT_TRUE(past.cmdLabView[c.button]->isEnabled());
            continue;
        }
        // The total is raised within the comparison, so this case must have added exactly one
        // viewing.
        ASSERT_EQ(viewer->calls, ++viewings);
        EXPECT_TRUE(viewer->connectionSet);
        // The viewer is told who signed where signing is required, and otherwise the nurse who is
        // logged in.
        const QString user = *c.client ? validated : nurse;
        // The whole list is compared in order. Between the two buttons only the request and the
        // value after it differ: LB26100302 with `1` per exam, an empty text with `0` per charge
        // slip.
        EXPECT_EQ(viewer->seen,
                  (QStringList{QStringLiteral("CS2610-0871"), QLatin1String(c.request), c.button == 0 ? "1" : "0", "0",
                               QStringLiteral("00253645"), QStringLiteral("2610416"), QStringLiteral("302"),
                               QStringLiteral("PEMBERTON, LYDIA CLAIRE"), QStringLiteral("63"), QStringLiteral("F"),
                               QString(), user, QStringLiteral("4SW"), "0", "0", "0"}));
        EXPECT_FALSE(past.cmdLabView[0]->isEnabled());
        if (!c.logged) {
            EXPECT_EQ(db.count(QStringLiteral("STATION..TBVIEWRESULTHISTORY")), logged);
            continue;
        }
        const db::Recordset rows = db.rows(QStringLiteral("STATION..TBVIEWRESULTHISTORY"));
        ASSERT_EQ(rows.recordCount(), ++logged);
        // Rows count from 0, so the first logged viewing is read from row 0 and the second from
        // row 1.
        const int last = logged - 1;
        EXPECT_EQ(rows.value(last, 0).toString(), QStringLiteral("CS2610-0871"));
        EXPECT_EQ(rows.value(last, 1).toString(), QLatin1String(c.request));
        EXPECT_EQ(rows.value(last, 2).toString(), QLatin1String(c.logged));
        EXPECT_EQ(rows.value(last, 3).toString(), validated);
        // The moment of the viewing, stored as a date and time.
        const QDateTime when = QDateTime::fromString(rows.value(last, 4).toString(), Qt::ISODate);
        // A text that is not an ISO date and time gives an invalid value, and the differences
        // below would then mean nothing, so the test stops here.
        ASSERT_TRUE(when.isValid()) << rows.value(last, 4).toString().toStdString();
        EXPECT_LE(before.secsTo(when), 60);
        EXPECT_GE(before.secsTo(when), 0);
        EXPECT_EQ(rows.value(last, 6).toString(), QStringLiteral("2610416"));
    }
    // The hospital code is global and would otherwise steer the tests that follow.
    modStart::ClientName.clear();
}

// First prints a stored blood gas completely, down to the PDF, and then goes through form letters
// and sections with rows written into the grids, to show which report each one leads to.
TEST_F(PastAdmissionResultsTest, PulmonaryAndNeurologyPrintoutsChosenByTheResultsFormAndSection)
{
    setting(QStringLiteral("EnablePulmoResultPrint"), QStringLiteral("1"));
    // The hospital's print lock does not reach the past admission's printouts.
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    QList<ShownReport> printed;
    const QString pdf = dir.filePath(QStringLiteral("abg.pdf"));
    frmDischargeViewing &v = openPemberton();
    ResultsTab &past = *v.resultsTab;
    // Both pages are chosen once at the start, so their lists are read before rows are searched
    // for or overwritten.
    past.tabSSTab2->setTab(ResultsTab::SubPulmonary);
    past.tabSSTab2->setTab(ResultsTab::SubNeurology);

    // The blood gas filed without its reading doctor.
    const int abg = rowOf(past.mshflexPulmo, 1, QStringLiteral("RT26100101"));
    ASSERT_GT(abg, 0);
    past.mshflexPulmo->setRow(abg);
    past.mshflexPulmo_Click();
    // Without a doctor only the separators of the name remain: a blank, a comma and two blanks.
    EXPECT_EQ(past.lblPulmoInfo[9]->text(), QStringLiteral(" ,  "));
    EXPECT_EQ(past.lblPulmoInfo[8]->text(), QStringLiteral("ARTERIAL BLOOD GAS"));
    EXPECT_EQ(past.txtPulmoInterpretation->toPlainText(), QStringLiteral("Mild metabolic acidosis, partly compensated."));
    expectViewer(printed, pdf);
    past.cmdPulmo[1]->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].file, QStringLiteral("ABGResult.Rpt"));
    EXPECT_EQ(printed[0].caption, QStringLiteral("ABG RESULT"));
    EXPECT_EQ(printed[0].values, (QStringList{QStringLiteral("RT26100101"), modStart::CompanyName, modStart::CompanyAddress}));
    EXPECT_FALSE(printed[0].locked);
    // The size is 0 for a missing file as well as for an empty one, so one comparison covers both.
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    struct Case
    {
        const char *client;
        const char *formType; // pulmonary row's column 9, or nullptr for a neurology row
        const char *section;
        const char *file;     // nullptr: nothing printed
    };
    // The pulmonary form letter must be exactly `A`: `a`, `A` with a blank after it and an empty
    // text print nothing. The neurology section is more lenient: ` A ` still gives the EEG report,
    // and an empty section goes the way of `B`.
    const Case cases[] = {
        {"ZORV", "A", nullptr, "ABGResult.Rpt"},
        {"", "S", nullptr, nullptr},
        {"ZORV", "S", nullptr, nullptr},
        {"", "", nullptr, nullptr},
        {"", "a", nullptr, nullptr},
        {"", "A ", nullptr, nullptr},
        {"", nullptr, "A", "EEGReport.Rpt"},
        {"", nullptr, " A ", "EEGReport.Rpt"},
        {"", nullptr, "B", "EMG-NCVReport.Rpt"},
        {"", nullptr, "", "EMG-NCVReport.Rpt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 form '%2' section '%3'")
                         .arg(QLatin1String(c.client), QLatin1String(c.formType), QLatin1String(c.section))
                         .toStdString());
        modStart::ClientName = QLatin1String(c.client);
        printed.clear();
        // Prepared only where a report is due, so that no unused answer is left for the next case.
        if (c.file)
            expectViewer(printed);
        if (c.formType) {
            fillRow(past.mshflexPulmo, {QStringLiteral("RT26100101"), QStringLiteral("ARTERIAL BLOOD GAS"), {}, {}, {},
                                        {}, {}, {}, QLatin1String(c.formType)});
            past.cmdPulmo[1]->click();
        } else {
            // The request goes to column 5, the section to 6 and the file number to 7. The file
            // number has a blank on either side, while the report must receive it trimmed.
            fillRow(past.mshflexNeuro, {QStringLiteral("N004"), QStringLiteral("NERVE CONDUCTION VELOCITY"), {}, {},
                                        QStringLiteral("NE26100005"), QLatin1String(c.section),
                                        QStringLiteral(" NCV-2610-003 ")});
            past.mshflexNeuro_Click();
            past.cmdNeuro[1]->click();
            // Unlike the laboratory's view button, this one stays offered after printing.
            EXPECT_TRUE(past.cmdNeuro[1]->isEnabled());
        }
        if (!c.file) {
            EXPECT_TRUE(printed.isEmpty());
            continue;
        }
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].file, QLatin1String(c.file));
        EXPECT_FALSE(printed[0].locked);
        if (c.formType)
            continue;
        EXPECT_EQ(printed[0].caption, QStringLiteral("Neurology Results Viewing"));
        EXPECT_EQ(printed[0].values, QStringList{QStringLiteral("NCV-2610-003")});
        // Only this report has the two subreports, and each needs the hospital number besides the
        // file number.
        if (QLatin1String(c.file) == QLatin1String("EMG-NCVReport.Rpt")) {
            const QStringList both{QStringLiteral("NCV-2610-003"), QStringLiteral("00253645")};
            EXPECT_EQ(printed[0].subreports.value(QStringLiteral("NCVDataReport")), both);
            EXPECT_EQ(printed[0].subreports.value(QStringLiteral("EMGDataReport")), both);
        }
    }
    // The cases that print nothing do so silently; a message in any pass would be counted here.
    EXPECT_EQ(messages(), 0);
    modStart::ClientName.clear();
}

TEST_F(PastAdmissionResultsTest, TabularPrintoutOfThePastAdmission)
{
    // A hospital printing historical periods in the workspace still prints
    // the past admission's table at once.
    setting(QStringLiteral("HistoricalUseLabFormat"), QStringLiteral("1"));
    QList<ShownReport> printed;
    frmDischargeViewing &v = openPemberton();
    ResultsTab &past = *v.resultsTab;
    past.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    // The table has to be opened first, as this is what offers its print button.
    past.cmdTabular->click();
    expectViewer(printed);
    past.cmdPrintTab->click();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].file, QStringLiteral("LabResultPrinting-Tabular.rpt"));
    EXPECT_EQ(printed[0].caption, QStringLiteral("LABORATORY Result"));
    // The empty entries hold their places, because the parameters are compared by position and the
    // blood type comes last.
    EXPECT_EQ(printed[0].values,
              (QStringList{QStringLiteral("00253645"), QStringLiteral("PEMBERTON, LYDIA CLAIRE"), QStringLiteral("F"),
                           QStringLiteral("63"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"), {}, {}, {}, QStringLiteral("B+")}));
    // No period asked for: the report viewer is the one dialog.
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].formName, QStringLiteral("frmReportViewer"));
}

// Clicks a stored result in each of the two lists and reads its panel, then moves the viewer to a
// stay where some results have no request number and checks that they are still listed.
TEST_F(PastAdmissionResultsTest, RehabilitationAndNuclearPanelsShowTheClickedResult)
{
    frmDischargeViewing &v = openPemberton();
    ResultsTab &past = *v.resultsTab;
    // The list is opened with the page's own button here, not by setting the tab.
    past.cmdPT->click();
    const int pt = rowOf(past.mshflexPT, 1, QStringLiteral("PT-0019"));
    ASSERT_GT(pt, 0);
    past.mshflexPT->setRow(pt);
    past.mshflexPT_Click();
    EXPECT_EQ(past.txtPT[0]->toPlainText(), QStringLiteral("Taught and returned demonstration."));
    EXPECT_EQ(past.txtPT[2]->toPlainText(), QStringLiteral("Home program, three sets a day."));

    past.cmdNuclear[0]->click();
    const int scan = rowOf(past.mshflexNuclear, 1, QStringLiteral("NM26100002"));
    ASSERT_GT(scan, 0);
    past.mshflexNuclear->setRow(scan);
    past.mshflexNuclear_Click();
    EXPECT_EQ(past.lblNuclearInfo[5]->text(), QStringLiteral("NM26100002"));
    EXPECT_EQ(past.lblNuclearInfo[8]->text(), QStringLiteral("RENAL SCAN (DMSA)"));
    EXPECT_TRUE(past.txtNucInterp->toPlainText().startsWith(QStringLiteral("Photopenic area")));

    // A stay whose first result came without its number: every result is
    // listed and can be chosen.
    db.exec(QStringLiteral("INSERT INTO RADIOLOGY..tbNucResult (Requestnum, IDNum, ExamName, TransDate) "
                           "VALUES ('', '2600869B', 'THYROID SCAN', '2026-10-31 08:00:00')"));
    // The row without a number is the earlier of the two. A list that stopped at an empty number
    // would lose the second row with it.
    db.exec(QStringLiteral("INSERT INTO STATION..tbPulmoResult (RequestNum, IDNum, ExamName, TransDate) VALUES "
                           "('', '2600869B', 'ARTERIAL BLOOD GAS', '2026-10-30 22:00:00'), "
                           "('RT26100201', '2600869B', 'PEAK EXPIRATORY FLOW', '2026-10-31 01:00:00')"));
    PatientInWork er;
    er.IdNum = QStringLiteral("2600869B");
    er.HospNum = QStringLiteral("00390432");
    v.setPatient(er);
    past.cmdNuclear[0]->click();
    // Two rows are the headings and the single scan without a number.
    EXPECT_EQ(past.mshflexNuclear->Rows(), 2);
    EXPECT_TRUE(past.mshflexNuclear->isEnabled());
    past.mshflexNuclear->setRow(1);
    past.mshflexNuclear_Click();
    EXPECT_EQ(past.lblNuclearInfo[8]->text(), QStringLiteral("THYROID SCAN"));
    past.cmdPulmo[0]->click();
    // The headings and two results. The test stops if a row is missing, because rows 1 and 2 are
    // read next.
    ASSERT_EQ(past.mshflexPulmo->Rows(), 3);
    EXPECT_EQ(past.mshflexPulmo->TextMatrix(1, 2), QStringLiteral("ARTERIAL BLOOD GAS"));
    EXPECT_EQ(past.mshflexPulmo->TextMatrix(2, 1), QStringLiteral("RT26100201"));
    EXPECT_TRUE(past.mshflexPulmo->isEnabled());
}

// Opens the viewer twice at the same size, without and with pulmonary printing, and compares which
// parts are shown and how tall the list becomes.
TEST_F(PastAdmissionResultsTest, PulmonaryPageLaidOutForPrinting)
{
    // Indexed by the loop's flag: 0 holds the height without printing, 1 the height with it.
    int listHeight[2] = {};
    for (bool printing : {false, true}) {
        SCOPED_TRACE(printing);
        setting(QStringLiteral("EnablePulmoResultPrint"), printing ? QStringLiteral("1") : QStringLiteral("0"));
        frmDischargeViewing &v = openPemberton();
        // Both passes need the same window size, as the two heights could not be compared
        // otherwise.
        v.resize(1300, 720);
        v.show();
        ResultsTab &past = *v.resultsTab;
        past.tabSSTab2->setTab(ResultsTab::SubPulmonary);
        // Lets the pending show and layout events run, so that the activation after it works with
        // real sizes. The second call does the same for what the activation changed.
        QCoreApplication::processEvents();
        v.Form_Activate();
        QCoreApplication::processEvents();
        // `isVisible` is true only when every parent is shown too, so the window must be open with
        // this page in front. `isHidden` on the next line asks only about the widget itself.
        EXPECT_EQ(past.fraPulmo->isVisible(), !printing);
        EXPECT_EQ(past.imgRequest[12]->isHidden(), printing);
        EXPECT_EQ(past.cmdPulmo[1]->isVisible(), printing);
        QWidget *page = past.mshflexPulmo->parentWidget();
        // The list spans the page whatever the layout; printing gives it
        // the frame's room as well.
        EXPECT_GE(past.mshflexPulmo->width(), page->width() - 30);
        listHeight[printing] = past.mshflexPulmo->height();
        // The next pass must load the form again under the changed setting. `v` and `past` refer
        // to the unloaded form from here on, so the height is taken before this line.
        ui::unload<frmDischargeViewing>();
    }
    EXPECT_GT(listHeight[1], listHeight[0]);
}
