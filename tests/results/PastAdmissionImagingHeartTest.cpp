// A discharged patient's earlier admission in the result viewer: printing
// its imaging and heart-station results, and the exercise-test report
// chosen by protocol.

#include "results/ResultsFixture.h"

#include "components/clscurrentuser.h"
#include "platform/ui/RichTextBox.h"
#include "results/frmDischargeViewing.h"
#include "results/frmHSExerciseProtocol.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

/// PEMBERTON's stay 2610416 of the demo hospital in the viewer, the nurse's
/// print right answered by the test.
class PastAdmissionTest : public ResultsTest
{
protected:
    // Opens the viewer form on the stay before each test, in the order load, patient, activation,
    // and keeps pointers to the form and its results tab. Only the stay and hospital numbers are
    // handed over, so the name, address and physician that the tests expect on the printouts must
    // be found by the viewer itself.
    PastAdmissionTest()
    {
        viewer = &ui::form<frmDischargeViewing>();
        viewer->load();
        PatientInWork stay;
        stay.IdNum = QStringLiteral("2610416");
        stay.HospNum = QStringLiteral("00253645");
        viewer->setPatient(stay);
        viewer->Form_Activate();
        tab = viewer->resultsTab;
        // The hook answers from the fixture's members at the moment of the call. A test can
        // therefore change `granted` or empty `asked` between two clicks, and the next request
        // follows the new state.
        tab->hasNurseRight = [this](const QString &right) {
            asked << right;
            return granted;
        };
    }

    /// The staged rows of a print table, one text list per row.
    QList<QVariantMap> stagedRows(const QString &table, const QString &where = QStringLiteral("1 = 1"),
                                  const QVariantList &values = {})
    {
        // Each row becomes a map from field name to value, so a test reads `Address` or `ExamName`
        // without depending on the column order. The values fill the `?` marks of the condition in
        // turn, and the default condition `1 = 1` takes the whole table.
        QList<QVariantMap> rows;
        const db::Recordset found = db.rows(table, where, values);
        for (int r = 0; r < found.recordCount(); ++r) {
            QVariantMap row;
            for (int c = 0; c < found.fieldCount(); ++c)
                row[found.fieldName(c)] = found.value(r, c);
            rows << row;
        }
        return rows;
    }

    frmDischargeViewing *viewer = nullptr;
    ResultsTab *tab = nullptr;
    // The rights requested through the hook, in order. A test empties it just before the click it
    // measures, since requests from earlier clicks would otherwise enter the comparison.
    QStringList asked;
    // The hook's answer to any right. It starts as a refusal, so a test that needs the right must
    // set it.
    bool granted = false;
};

// Takes the four imaging tabs through one sequence: refresh, row click, view. At each step it
// compares what was asked of the nurse's rights, which buttons are offered and which report the
// viewer received.
TEST_F(PastAdmissionTest, ImagingButtonsByTheirTable)
{
    // The workspace's lock on result printing does not reach the viewer, and
    // a reading outside the ultrasound catalogue still shows.
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    db.exec(QStringLiteral("UPDATE RADIOLOGY..tbUlResult SET ItemCode = 'U999' WHERE Requestnum = 'US26100012'"));
    struct Case
    {
        ResultsTab::SubTab subTab;
        ui::FlexGrid *grid;
        ui::RichTextBox *box;
        // The tab's own buttons by index, held by address. The loop clicks entry 0 to refresh and
        // entry 2 to view.
        QMap<int, QPushButton *> *buttons;
        const char *trans;
        const char *reading;
        const char *file;
        const char *caption;
        const char *title;
    };
    // Three departments share `RadioResult.Rpt` and are told apart only by caption and title, so
    // both are compared. The MRI alone has a report file of its own.
    const Case cases[] = {
        {ResultsTab::SubXray, tab->mshflexXray, tab->txtXrayInterp, &tab->cmdResultX, "XR26100031",
         "IMPRESSION: No active infiltrates.", "RadioResult.Rpt", "Xray Result", "X-RAY SECTION"},
        {ResultsTab::SubUltrasound, tab->mshflexUltra, tab->txtUltraInterp, &tab->cmdResultU, "US26100012",
         "The patient's right kidney", "RadioResult.Rpt", "ULTRASOUND Result", "ULTRASOUND SECTION"},
        // The CT's radiologist code was never entered: it prints empty.
        {ResultsTab::SubCT, tab->mshflexCT, tab->txtCTInterp, &tab->cmdCTexit, "CT26100005",
         "No urinary tract calculus.", "RadioResult.Rpt", "CTSCAN Result", "C.T. SCAN SECTION"},
        {ResultsTab::SubMRI, tab->MSHFlexMRI, tab->txtMRIInterp, &tab->cmdMRIResult, "MR26100004",
         "Resolving inflammation", "MRIResult.rpt", "MRI Result", "MAGNETIC RESONANCE IMAGING"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        tab->tabSSTab2->setTab(c.subTab);
        // Refresh reads the print right on every imaging tab, CT included.
        asked.clear();
        // Raised first so that the `false` expected after the click proves that the refresh wrote
        // the refused right. Left at `false`, the check would pass even if nothing had been
        // written.
        modStart::AllowReportPrint = true;
        (*c.buttons)[0]->click();
        // The whole list is compared, so asking for the right twice in one refresh fails as well
        // as not asking at all.
        EXPECT_EQ(asked, QStringList{QStringLiteral("16")});
        EXPECT_FALSE(modStart::AllowReportPrint);
        ASSERT_EQ(c.grid->TextMatrix(1, 1), QLatin1String(c.trans));
        // Taken before a row is chosen, because the button must go from disabled to enabled
        // through the row click, and back to disabled once the report was viewed.
        QPushButton *view = (*c.buttons)[2];
        EXPECT_FALSE(view->isEnabled());
        c.grid->setRow(1);
        // Raises the grid's click by name through Qt's meta-object system. The call carries no
        // row, so the current row has to be set before it.
        QMetaObject::invokeMethod(c.grid, "Click");
        EXPECT_TRUE(c.box->toPlainText().contains(QLatin1String(c.reading))) << c.box->toPlainText().toStdString();
        ASSERT_TRUE(view->isEnabled());

        QList<ShownReport> shown;
        bool printAllowed = true;
        // The global right and report are read inside the handler, while the dialog is open.
        // `printAllowed` starts as `true`, so a handler that never ran cannot be taken for a
        // refusal.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            printAllowed = modStart::AllowReportPrint;
            ShownReport seen;
            seen.caption = form.windowTitle();
            seen.locked = static_cast<frmReportViewer &>(form).DisablePrintExport;
            // Keeps what follows the last backslash of the requested path, which leaves the bare
            // file name to compare.
            seen.file = modStart::Report->requestedPath().section(u'\\', -1);
            seen.values << modStart::Report->parameterValue(QStringLiteral("Title")).toString();
            shown << seen;
        });
        // Viewing asks for the right again on its own. Without emptying the list here the
        // refresh's request would still be in it, and two entries would be compared with one.
        asked.clear();
        view->click();
        EXPECT_TRUE(script.shown().size() == 1) << "no message besides the viewer";
        // The script's record grows with each dialog, so it is emptied for the next tab's count to
        // start from zero.
        script.clearShown();
        EXPECT_EQ(asked, QStringList{QStringLiteral("16")});
        EXPECT_FALSE(printAllowed);
        // Shown only when the department number found the request's details.
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].file, QLatin1String(c.file));
        EXPECT_EQ(shown[0].caption, QLatin1String(c.caption));
        EXPECT_EQ(shown[0].values, QStringList{QLatin1String(c.title)});
        EXPECT_FALSE(shown[0].locked);
        EXPECT_FALSE(view->isEnabled());
    }
    const QList<QVariantMap> ct = stagedRows(QStringLiteral("RADIOLOGY..tbRadioResult"), QStringLiteral("AdmNum = ?"),
                                             {QStringLiteral("2610416")});
    // Each radiology View replaced the nurse's earlier staging of the stay.
    ASSERT_EQ(ct.size(), 1);
    // The x-ray, ultrasound and CT are staged in this table one after the other, while the MRI has
    // its own, so the one row left for the stay must be the CT's.
    EXPECT_EQ(ct[0].value(QStringLiteral("ExamName")).toString(), QStringLiteral("CT STONOGRAM"));
    EXPECT_EQ(ct[0].value(QStringLiteral("RadCode")).toString(), QString());
}

// Sets up the ways in which foreign data could reach a printout: another patient's address in the
// global, another nurse's row for the same stay, and the same nurse's row for another stay. The
// staged row and the text of the PDF are then both searched.
TEST_F(PastAdmissionTest, XrayAndMriPrintTheDischargedPatientsOwnAddress)
{
    // Another patient is open in the workspace, with an address of her own.
    ResultsTab workspace;
    // The address is assigned after this call, so nothing done while setting the patient can
    // replace it.
    workspace.setPatient(patient());
    modStart::PatientCompleteAddress = QStringLiteral("7 Perez Boulevard, Dagupan City");
    // The MRI's encoder was never entered, and another nurse's staging of
    // the stay stays where it is.
    db.exec(QStringLiteral("UPDATE RADIOLOGY..tbMRIResult SET Encoder = NULL WHERE Requestnum = 'MR26100004'"));
    // This row shares stay 2610416 with the one the viewer will stage and differs in its user.
    // Clearing the table by stay alone would remove it, and the count at the end of the test would
    // be 0 instead of 1.
    db.insert(QStringLiteral("RADIOLOGY..tbRadioResult"),
              QVariantMap{{QStringLiteral("UserID"), QStringLiteral("10457")},
                          {QStringLiteral("AdmNum"), QStringLiteral("2610416")},
                          {QStringLiteral("ExamName"), QStringLiteral("ANOTHER NURSE'S")}});
    granted = true;

    struct Print
    {
        ui::FlexGrid *grid;
        QPushButton *view;
        ResultsTab::SubTab subTab;
        // The table that the print fills before the report is shown; the x-ray and the MRI each
        // use a different one.
        const char *staging;
        const char *exam;
        /// The printout's fifth value: the stay for the x-ray, a caption
        /// for the MRI.
        const char *fifth;
    };
    const Print prints[] = {
        {tab->mshflexXray, tab->cmdResultX[2], ResultsTab::SubXray, "RADIOLOGY..tbRadioResult", "CHEST PA", "2610416"},
        {tab->MSHFlexMRI, tab->cmdMRIResult[2], ResultsTab::SubMRI, "RADIOLOGY..tbMRIWCResultPrint", "MR UROGRAPHY",
         "MRI #"},
    };
    // The nurse's MRI printout of another stay, staged earlier, is not
    // printed with this one.
    db.insert(QStringLiteral("RADIOLOGY..tbMRIWCResultPrint"),
              QVariantMap{{QStringLiteral("Department"), QStringLiteral("MRI")},
                          {QStringLiteral("UserID"), modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString()},
                          {QStringLiteral("AdmNum"), QStringLiteral("2610301")},
                          {QStringLiteral("PatientName"), QStringLiteral("OTHER STAY, PATIENT")},
                          {QStringLiteral("ExamName"), QStringLiteral("MRI BRAIN")}});
    for (const Print &p : prints) {
        SCOPED_TRACE(p.exam);
        tab->tabSSTab2->setTab(p.subTab);
        p.grid->setRow(1);
        QMetaObject::invokeMethod(p.grid, "Click");
        QList<ShownReport> shown;
        // The tab's number goes into the name, so each pass writes a PDF of its own and the text
        // searched below cannot come from the earlier printout.
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(p.subTab));
        // Prepared before the click, because the report viewer opens while the click is still
        // being handled.
        expectViewer(shown, pdf);
        p.view->click();
        ASSERT_EQ(shown.size(), 1);
        // Index 4 is the fifth value. `value()` returns an empty text when the list is shorter, so
        // a missing value fails the comparison instead of reading past the end.
        EXPECT_EQ(shown[0].values.value(4), QLatin1String(p.fifth));
        // Filtering by stay and exam leaves out the two rows inserted above, so a count of one
        // means that this print staged exactly one row.
        const QList<QVariantMap> staged = stagedRows(QLatin1String(p.staging),
                                                     QStringLiteral("AdmNum = ? AND ExamName = ?"),
                                                     {QStringLiteral("2610416"), QLatin1String(p.exam)});
        ASSERT_EQ(staged.size(), 1);
        const QString address = staged[0].value(QStringLiteral("Address")).toString();
        EXPECT_TRUE(address.startsWith(QStringLiteral("17 Orchard Court"))) << address.toStdString();
        EXPECT_EQ(staged[0].value(QStringLiteral("PatientName")).toString(), QStringLiteral("PEMBERTON, LYDIA CLAIRE"));
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("PEMBERTON, LYDIA CLAIRE"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(p.exam))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("17 Orchard Court"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Perez Boulevard"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("OTHER STAY"))) << text.toStdString();
    }
    EXPECT_EQ(db.count(QStringLiteral("RADIOLOGY..tbRadioResult"), QStringLiteral("UserID = '10457'")), 1);
    // The global outlives this test, so it is emptied to keep the foreign address out of the tests
    // that follow.
    modStart::PatientCompleteAddress.clear();
}

// ---- The heart station

struct PastHeartCase
{
    // Becomes `modStart::ClientName` for the case; empty stands for a hospital without rules of
    // its own in the table.
    const char *client;
    bool gaxSetting;
    // The form letter, written to column 9 of the heart list. The echo classification below goes
    // to column 10.
    const char *letter;
    const char *echo;
    /// The stress-test protocol stored for the request; null: no row.
    const char *protocol;
    /// Each report shown, "file|caption|values" (values as in the
    /// workspace's heart tests), or "!message".
    std::vector<const char *> shown;
};

class PastHeartTest : public PastAdmissionTest
{
protected:
    // Turns the short kind named in a case into the full list of report parameters in their order.
    // An unknown kind falls through to the last line and is compared like `req`, with the request
    // number as the single value.
    QStringList expectedValues(const QString &kind, const QString &req) const
    {
        if (kind == QLatin1String("co"))
            return {modStart::CompanyName, modStart::CompanyAddress, req};
        // Fifteen values, with the request number both second and last. The empty ones hold their
        // places, because the comparison goes by position. Address and age are read from the tab's
        // patient, so they follow what the viewer holds for the stay.
        if (kind == QLatin1String("echo"))
            return {modStart::CompanyAddress, req, QStringLiteral("PEMBERTON, LYDIA CLAIRE"),
                    tab->patient().Address, tab->patient().Age, QStringLiteral("F"),
                    QStringLiteral("ASHCROFT, MIRIAM LOUISE"), {}, {}, {}, {}, QStringLiteral("302"), {}, {}, req};
        if (kind == QLatin1String("hemo"))
            return {req, QStringLiteral("PEMBERTON, LYDIA CLAIRE"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"),
                    QStringLiteral("CASTELLANO, RUTH ELENA")};
        return {req};
    }

    /// The heart list as rows of (request, letter, echo, reader); `chosen`
    /// is the row clicked.
    void clickHeartRow(const QList<QStringList> &rows, int chosen)
    {
        // Row 0 holds the headings, so the grid gets one row more than the list, and entry `r`
        // goes to grid row `r + 1`. `chosen` counts grid rows: the first entry is 1, not 0.
        tab->mshflexHeart->setRows(rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r) {
            // The cells are written from column 1 on, in the grid's order and not in that of the
            // argument: the reader code lands in column 8, the letter in 9 and the echo
            // classification in 10.
            const QStringList cells{rows[r][0], QStringLiteral("HEART EXAM"), QStringLiteral("10/13/2026"),
                                    QStringLiteral("10/13/2026"), QStringLiteral("I"),
                                    QStringLiteral("ASHCROFT, MIRIAM LOUISE"), QStringLiteral("CASTELLANO, RUTH ELENA"),
                                    rows[r][3], rows[r][1], rows[r][2]};
            for (int col = 0; col < cells.size(); ++col)
                tab->mshflexHeart->setTextMatrix(r + 1, col + 1, cells[col]);
        }
        tab->mshflexHeart->setRow(chosen);
        tab->mshflexHeart_Click();
    }
};

// Each case sets the hospital code, the layout setting, the stored protocol and the clicked row
// afresh, then compares the reports and messages with the table, so no case leans on the one
// before it.
TEST_F(PastHeartTest, ReportByFormTypeAndHospitalCodeAlone)
{
    const QString req = QStringLiteral("HS26100104");
    // An empty last list means that the click shows neither report nor message, as for `VOTA` with
    // letter A and no echo classification. At `GAX`, letter P with protocol `4` gives the Modified
    // Bruce report, while `5` and a missing row both end in the message. At `TIRSO` the same `4`
    // gives nothing. A lower-case `a` does not count as `A`.
    const QList<PastHeartCase> cases{
        {"", false, "A", "A", nullptr, {"Exam_2DEcho_Adult.rpt|Echocardiographic Report|echo"}},
        // VOTA and TIRSO choose the echo by its classification too.
        {"VOTA", false, "A", "B", nullptr, {"Exam_2DEcho_Pedia.rpt|Echocardiographic Report|req"}},
        {"VOTA", false, "A", "", nullptr, {}},
        {"TIRSO", false, "A", "A", nullptr, {"Exam_2DEcho_Adult.rpt|Echocardiographic Report|echo"}},
        {"GAX", false, "B", "", nullptr, {"BrachialIndex.rpt|Ankle/Brachial|req"}},
        // The GAX layout setting of the workspace plays no part.
        {"", true, "B", "", nullptr, {"AbdominalAorta2.rpt|Abdominal Aorta Examination|req"}},
        {"VOTA", false, "B", "", nullptr, {"AbdominalAorta2.rpt|Abdominal Aorta Examination|req"}},
        {"GAX", false, "C", "", nullptr, {"ExerciseStressEcho.rpt|Exercise Stress Echo|req"}},
        {"VOTA", false, "C", "", nullptr, {"Carotid.rpt|Carotid Examination|co"}},
        {"GAX", false, "D", "", nullptr, {"ArterialLower.rpt|Arterial|co"}},
        {"VOTA", false, "D", "", nullptr,
         {"ArterialLower.rpt|Arterial Lower Evaluation|co", "ArterialLower2.rpt|Arterial Duplex Scan|req"}},
        {"GAX", false, "E", "", nullptr, {"2DEchoColorDoppler.rpt|2D Echo|req"}},
        {"TIRSO", false, "E", "", nullptr,
         {"ArterialUpper.rpt|Arterial Evaluation|req", "ArterialUpper2.rpt|Arterial Duplex Scan|req"}},
        {"GAX", false, "F", "", nullptr, {"Holter.rpt|Holter Monitor|req"}},
        {"VOTA", false, "F", "", nullptr, {"Carotid.rpt|Carotid Examination|co"}},
        {"GAX", false, "G", "", nullptr, {"ResultECG.rpt|ECG|req"}},
        {"TIRSO", false, "G", "", nullptr, {"RenalArtery.rpt|Renal Artery Duplex Scan|co"}},
        {"GAX", false, "H", "", nullptr, {"Carotid.rpt|Carotid|co"}},
        {"", false, "H", "", nullptr, {"Transcranial.rpt|Transcranial Ultrasonography|req"}},
        // ZORV's heart viewer is the workspace's: here the table holds.
        {"ZORV", false, "I", "", nullptr, {"ResultECG.rpt|ECG Examination|req"}},
        {"", false, "J", "", nullptr, {"Exam_Hemodynamic.rpt|Hemodynamic Cardiovascular Laboratory|hemo"}},
        {"GAX", false, "K", "", nullptr, {"VenousLower.rpt|Venous Lower|co"}},
        {"", false, "K", "", nullptr, {"VenousUpper.rpt|Venous Upper Examination|req"}},
        {"GAX", false, "L", "", nullptr, {"24HourHolter.rpt|Ambulatory Blood Pressure|req"}},
        {"TIRSO", true, "L", "", nullptr, {"VenousLower.rpt|VenousLower|co"}},
        {"", false, "M", "", nullptr, {"Transcranial.rpt|Transcranial Ultrasonography|req"}},
        {"", false, "N", "", nullptr,
         {"dobustresstest.rpt|Treadmill Examination|co", "dobustresstest2.rpt|Treadmill Examination|co"}},
        {"GAX", false, "P", "", "4", {"ExerciseTestingModeBruce.rpt|Exercise Testing (Modified Bruce)|req"}},
        {"GAX", false, "P", "", "5", {"!Protocol not found."}},
        {"GAX", false, "P", "", nullptr, {"!Protocol not found."}},
        {"", true, "P", "", "4", {}},
        {"TIRSO", false, "P", "", "4", {}},
        {"", false, "R", "", nullptr, {}},
        {"", false, "T", "", nullptr, {"ExamTreadmill.rpt|Treadmill Examination|co"}},
        {"GAX", false, "V", "", nullptr, {"VenousLower.rpt|Venous Lower|co", "ArterialLower.rpt|Arterial Lower|co"}},
        {"", false, "V", "", nullptr, {}},
        {"", false, "a", "A", nullptr, {}},
    };
    // The viewer's reports may be printed whatever the workspace's lock.
    setting(QStringLiteral("NurseDisablePrintAllResults"), QStringLiteral("1"));
    for (const PastHeartCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(QLatin1String(c.client))
                         .arg(c.gaxSetting)
                         .arg(QLatin1String(c.letter), QLatin1String(c.echo), QLatin1String(c.protocol))
                         .toStdString());
        modStart::ClientName = QLatin1String(c.client);
        setting(QStringLiteral("CardioUseGAXFormat"), c.gaxSetting ? QStringLiteral("1") : QStringLiteral("0"));
        // The row of an earlier case must go first. After the `GAX` case with protocol `4`, the
        // case without a row would otherwise still find `4` and print instead of showing its
        // message.
        db.exec(QStringLiteral("DELETE FROM CARDIO..tbHrt_ExamStressTestResult WHERE RequestNum = ?"), {req});
        if (c.protocol)
            db.insert(QStringLiteral("CARDIO..tbHrt_ExamStressTestResult"),
                      QVariantMap{{QStringLiteral("RequestNum"), req}, {QStringLiteral("Protocol"), QLatin1String(c.protocol)}});
        // The request is written with a blank on either side while the expected values have none,
        // so the test also requires the number to be trimmed before it reaches a report.
        clickHeartRow({{QStringLiteral(" HS26100104 "), QLatin1String(c.letter), QLatin1String(c.echo), QString()}}, 1);
        // Qt ignores `click()` on a disabled button. Without this check, the cases that expect
        // nothing to be shown would pass without the handler having run.
        ASSERT_TRUE(tab->cmdExitResultE[1]->isEnabled());
        QList<ShownReport> shown;
        QStringList messages;
        // Answers are prepared in the order in which the dialogs are due. An entry starting with
        // `!` is a message box, and its text is taken from the second character on; any other
        // entry is a report viewer.
        for (const char *each : c.shown) {
            if (each[0] == '!') {
                messages << QString::fromLatin1(each + 1);
                script.answer(ui::vbOK);
            } else {
                expectViewer(shown);
            }
        }
        script.clearShown();
        tab->cmdExitResultE[1]->click();
        // Counts report entries only, so it stays in step with `shown` when messages stand in the
        // same list. The assertion before each access keeps the index in range, and the final
        // comparison catches a report too many.
        int reports = 0;
        for (const char *each : c.shown) {
            if (each[0] == '!')
                continue;
            ASSERT_LT(reports, shown.size());
            const QStringList expected = QString::fromLatin1(each).split(u'|');
            EXPECT_EQ(shown[reports].file, expected[0]);
            EXPECT_EQ(shown[reports].caption, expected[1]);
            EXPECT_EQ(shown[reports].values, expectedValues(expected[2], req));
            EXPECT_FALSE(shown[reports].locked);
            ++reports;
        }
        EXPECT_EQ(shown.size(), reports);
        QStringList boxes;
        // The script records forms as well as messages, so only the boxes titled `Notification`
        // are compared with the expected texts.
        for (const auto &box : script.shown()) {
            if (box.title == QLatin1String("Notification"))
                boxes << box.text;
        }
        EXPECT_EQ(boxes, messages);
        // The button is withdrawn after each click, whether it led to a report, a message or
        // nothing.
        EXPECT_FALSE(tab->cmdExitResultE[1]->isEnabled());
    }
    EXPECT_FALSE(modStart::HeartViewer);
}

// Two rows are listed and the second is chosen. In the first case the readers are `D11` and `E`:
// the chosen `E` must give `RenalArtery1.rpt`, whereas reading the first row would give
// `RenalArtery.rpt`. The second case swaps the codes to show the reverse.
TEST_F(PastHeartTest, VotaRenalReportFollowsTheReaderOfTheChosenRow)
{
    modStart::ClientName = QStringLiteral("VOTA");
    const struct
    {
        const char *firstReader;
        const char *chosenReader;
        const char *file;
        /// Each file with its one parameter order.
        const char *values;
    } cases[] = {
        {"D11", "E", "RenalArtery1.rpt", "req"},
        {"E", "D11", "RenalArtery.rpt", "co"},
        {"D11", "D11", "RenalArtery.rpt", "co"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        clickHeartRow({{QStringLiteral("HS26100101"), QStringLiteral("A"), QStringLiteral("A"), QLatin1String(c.firstReader)},
                       {QStringLiteral("HS26100108"), QStringLiteral("G"), QString(), QLatin1String(c.chosenReader)}},
                      2);
        QList<ShownReport> shown;
        expectViewer(shown);
        tab->cmdExitResultE[1]->click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].file, QLatin1String(c.file));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Renal Artery Duplex Scan"));
        EXPECT_EQ(shown[0].values, expectedValues(QLatin1String(c.values), QStringLiteral("HS26100108")));
    }
}

TEST_F(PastHeartTest, PackageOfTheStayPrintsEachMemberWithoutVotasSecondCarotidPage)
{
    modStart::ClientName = QStringLiteral("VOTA");
    tab->tabSSTab2->setTab(ResultsTab::SubHeart);
    // The list is the one the viewer read, not rows written by the test, so the package has to be
    // searched for. The value stays at -1 when it is not listed, and the assertion below stops the
    // test before that reaches `setRow`.
    int package = -1;
    for (int r = 1; r < tab->mshflexHeart->Rows(); ++r) {
        if (tab->mshflexHeart->TextMatrix(r, 1).trimmed() == QLatin1String("HS26100120"))
            package = r;
    }
    ASSERT_GT(package, 0);
    // The package row has no form letter, so the reports must be chosen from its members, requests
    // HS26100121 and HS26100122.
    EXPECT_EQ(tab->mshflexHeart->TextMatrix(package, 9), QString());
    tab->mshflexHeart->setRow(package);
    tab->mshflexHeart_Click();
    QList<ShownReport> shown;
    // One viewer is prepared for each member. The count of two after the click is what rules out a
    // further carotid page.
    expectViewer(shown);
    expectViewer(shown);
    tab->cmdExitResultE[1]->click();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("Carotid.rpt"));
    EXPECT_EQ(shown[0].values, expectedValues(QStringLiteral("co"), QStringLiteral("HS26100121")));
    EXPECT_EQ(shown[1].file, QStringLiteral("Transcranial.rpt"));
    EXPECT_EQ(shown[1].values, expectedValues(QStringLiteral("req"), QStringLiteral("HS26100122")));
    EXPECT_FALSE(tab->cmdExitResultE[1]->isEnabled());
}

// ---- The exercise-test dialog

TEST_F(ResultsTest, ExerciseProtocolDialogPrintsTheChosenProtocolOrAsksForOne)
{
    // The index of a pair is that of its option button, and of its label in the list below, so the
    // three must be kept in the same order.
    const char *const files[][2] = {
        {"ExerciseTestingBruce.rpt", "Exercise Testing (Bruce)"},
        {"ExerciseTestingKattus.rpt", "Exercise Testing (Kattus)"},
        {"ExerciseTestingModeBruce.rpt", "Exercise Testing (Modified Bruce)"},
        {"ExerciseTestingNaughton.rpt", "Exercise Testing (Naughton)"},
        {"ExerciseTestingNeptet.rpt", "Exercise Testing (Neptet)"},
    };
    const QStringList options{QStringLiteral("Bruce"), QStringLiteral("Kattus"), QStringLiteral("Modified Bruce"),
                              QStringLiteral("Naugton"), QStringLiteral("Neptet")};
    for (int option = 0; option < 5; ++option) {
        SCOPED_TRACE(option);
        // Fetched again on each pass, because viewing unloads the form. The reference is not used
        // after the view button's last click; only `isLoaded` is asked.
        auto &dialog = ui::form<frmHSExerciseProtocol>();
        dialog.load();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Exercise Testing Protocols"));
        dialog.SetRequestNo(QStringLiteral("HS26120014"));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(dialog.optProtocol[i]->text(), options[i]);
            // An earlier pass chose a protocol, so this also shows that the choice did not survive
            // the unloading.
            EXPECT_FALSE(dialog.optProtocol[i]->isChecked());
        }
        // Nothing chosen: the nurse is asked and the dialog stays.
        script.answer(ui::vbOK);
        dialog.cmdView->click();
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, QStringLiteral("Please select protocol to use."));
        EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
        EXPECT_TRUE(ui::isLoaded<frmHSExerciseProtocol>());
        script.clearShown();

        dialog.optProtocol[option]->click();
        QList<ShownReport> shown;
        const QString pdf = dir.filePath(QStringLiteral("exercise.pdf"));
        expectViewer(shown, pdf);
        dialog.cmdView->click();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].file, QLatin1String(files[option][0]));
        EXPECT_EQ(shown[0].caption, QLatin1String(files[option][1]));
        EXPECT_EQ(shown[0].values.value(0), QStringLiteral("HS26120014"));
        EXPECT_FALSE(shown[0].locked);
        EXPECT_TRUE(QFileInfo::exists(pdf));
        EXPECT_FALSE(ui::isLoaded<frmHSExerciseProtocol>());
        script.clearShown();
    }
    // Cancelling needs neither a request number nor a choice: the form closes, and no answer to a
    // message was prepared.
    auto &dialog = ui::form<frmHSExerciseProtocol>();
    dialog.load();
    dialog.cmdCancel->click();
    EXPECT_FALSE(ui::isLoaded<frmHSExerciseProtocol>());
}

} // namespace
