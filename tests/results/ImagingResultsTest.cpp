// The results tab's sub-tab switch and the imaging sub-tabs: x-ray,
// ultrasound, CT, MRI, women's center and nuclear medicine.

#include "results/ResultsFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Drives a real results tab against the fixture's database and checks when each imaging sub-tab
// loads, what its list holds and what a click on a row puts in the labels and the reading box.
// Loads are observed in two places: calls made through the shared results activity, which a
// counting double records, and statements sent on the database connection. The load flags are
// globals of modStart, so a test sets the ones it depends on before it selects a sub-tab. The
// scripted dialogs stand for the user, and an empty record of them is how a test shows that a load
// raised no message.
class ImagingResultsTest : public ResultsTest
{
protected:
    // The double is installed in modStart before a test builds its tab, and the fixture keeps its
    // own pointer to the same object so a test can read the calls the tab made.
    ImagingResultsTest()
    {
        counting = std::make_shared<CountingResults>();
        modStart::ResultsActivity = counting;
    }

    /// The admission with every imaging result but the women's center's.
    static PatientInWork renalPatient()
    {
        PatientInWork p = patient(QStringLiteral("2610439"));
        p.HospNum = QStringLiteral("00334801");
        return p;
    }

    // Records each call as kind, slash, admission, such as "2/2610439" for an ultrasound read. A
    // kind put in its failing member makes that read fail.
    std::shared_ptr<CountingResults> counting;
};

// Adds the activity's calls to the connection's statements, because the loaders do not all read by
// the same road: whichever road one takes, a load raises the sum and a selection without a load
// leaves it alone.
TEST_F(ImagingResultsTest, EachSubTabLoadsOnItsFirstSelectionOnly)
{
    // Ties a sub-tab to the global flag that its first selection must clear.
    struct Case
    {
        int tab;
        bool *flag;
        bool queries; // the loader reads the database
    };
    const Case cases[] = {
        {ResultsTab::SubUltrasound, &modStart::NeedLoadUltrasound, true},
        {ResultsTab::SubCT, &modStart::NeedLoadCT, true},
        {ResultsTab::SubLaboratory, &modStart::NeedLoadLab, true},
        {ResultsTab::SubHeart, &modStart::NeedLoadHeart, true},
        {ResultsTab::SubRehabilitation, &modStart::NeedLoadPT, true},
        {ResultsTab::SubNuclear, &modStart::NeedLoadNuclear, true},
        {ResultsTab::SubPulmonary, &modStart::NeedLoadPulmo, true},
        {ResultsTab::SubNeurology, &modStart::NeedLoadNeuro, true},
        {ResultsTab::SubMRI, &modStart::NeedLoadMRI, true},
        {ResultsTab::SubWomen, &modStart::NeedLoadWC, true},
        {ResultsTab::SubCBG, &modStart::NeedLoadCBG, true},
    };
    ResultsTab tab;
    tab.setPatient(renalPatient());
    tab.hasNurseRight = [](const QString &) { return true; };
    // The flags are raised after the patient is set, so whatever setting a patient does to them
    // cannot decide the outcome.
    for (const Case &c : cases)
        *c.flag = true;
    modStart::NeedLoadXray = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tab);
        const quint64 before = db.connection().statementCount() + quint64(counting->calls.size());
        tab.tabSSTab2->setTab(c.tab);
        const quint64 first = db.connection().statementCount() + quint64(counting->calls.size());
        EXPECT_EQ(first > before, c.queries);
        EXPECT_FALSE(*c.flag);
        // Leaving for the x-ray and coming back must leave the sum at its value after the first
        // load. That proves two things at once: the second selection reads nothing, and neither
        // does selecting the x-ray, although its flag is still up.
        tab.tabSSTab2->setTab(ResultsTab::SubXray);
        tab.tabSSTab2->setTab(c.tab);
        EXPECT_EQ(db.connection().statementCount() + quint64(counting->calls.size()), first);
    }
    // The x-ray sub-tab is loaded by the workspace when the page is entered.
    EXPECT_TRUE(modStart::NeedLoadXray);
    // No recorded call is of kind 1, so the x-ray was not read through the activity during the
    // whole loop.
    EXPECT_TRUE(counting->calls.filter(QStringLiteral("1/")).isEmpty());

    // Refresh reads again, whatever the flag.
    const int calls = int(counting->calls.size());
    // The ultrasound flag is down and the x-ray flag is up at this point, yet both buttons read.
    // Only the calls added after the loop are compared, in click order.
    tab.cmdResultU[0]->click();
    tab.cmdResultX[0]->click();
    EXPECT_EQ(counting->calls.mid(calls), (QStringList{QStringLiteral("2/2610439"), QStringLiteral("1/2610439")}));
    const quint64 before = db.connection().statementCount();
    // These three refreshes are seen on the connection instead, one statement for each click.
    tab.cmdNuclear[0]->click();
    tab.cmdMRIResult[0]->click();
    tab.cmdResultWC[3]->click();
    EXPECT_EQ(db.connection().statementCount(), before + 3);
}

// The flag drops even though the load failed. If it stayed up, each return to the sub-tab would
// bring the same message again; as it is, only Refresh tries once more.
TEST_F(ImagingResultsTest, AFailingLoadIsReportedAndNotRepeatedBySelection)
{
    counting->failing = QStringLiteral("2");
    ResultsTab tab;
    tab.setPatient(renalPatient());
    modStart::NeedLoadUltrasound = true;
    // One answer for one expected message: the second selection must not raise another.
    script.answer(ui::vbOK);
    tab.tabSSTab2->setTab(ResultsTab::SubUltrasound);
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("The result list is not available.")));
    EXPECT_FALSE(modStart::NeedLoadUltrasound);
    tab.tabSSTab2->setTab(ResultsTab::SubXray);
    tab.tabSSTab2->setTab(ResultsTab::SubUltrasound);
    // The failed read is counted as a call, so one entry means that coming back did not try again.
    EXPECT_EQ(counting->calls.size(), 1);
}

// Checks the laboratory list's geometry on the selection that first loads it: wide enough for its
// columns, without raising the width the tab demands of its window.
TEST_F(ImagingResultsTest, FirstSelectionOfTheLaboratoryGivesItsListTheTabsWidth)
{
    ResultsTab tab;
    // The results tab as wide as the workspace gives it on a laptop screen.
    tab.resize(ui::twipsToPixelsX(16800), 600);
    // The tab has to be shown for its layouts to give the widgets their real sizes.
    tab.show();
    modStart::NeedLoadLab = true;
    // Without a patient nothing loads and the flag waits.
    tab.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    EXPECT_TRUE(modStart::NeedLoadLab);
    // Moves away first, so that selecting the laboratory below is a change of sub-tab again, this
    // time with a patient.
    tab.tabSSTab2->setTab(ResultsTab::SubXray);
    tab.setPatient(patient());
    // Taken before the list loads, as the measure for the comparison after it.
    const int narrowest = tab.minimumSizeHint().width();
    tab.tabSSTab2->setTab(ResultsTab::SubLaboratory);
    // Delivers the layout requests the load left in the event queue; without this the widths below
    // could be those from before the load.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(modStart::NeedLoadLab);
    // The list has the room of its columns, and the tab asks no more room
    // of the window than before.
    EXPECT_GE(tab.mshflexLab->width(), ui::twipsToPixelsX(16300) - 30);
    EXPECT_EQ(tab.minimumSizeHint().width(), narrowest);
    // Each caption reads whole, even over an empty list.
    const QTableView &view = *tab.mshflexLab->view();
    const QFontMetrics headers(view.horizontalHeader()->font());
    // Column 0 is left out, and so are columns hidden or of zero width, whose captions nobody
    // sees. Captions are trimmed because some carry padding, which needs no room.
    for (int col = 1; col < tab.mshflexLab->Cols(); ++col) {
        if (view.isColumnHidden(col) || view.columnWidth(col) == 0)
            continue;
        EXPECT_GE(view.columnWidth(col), headers.horizontalAdvance(tab.mshflexLab->TextMatrix(0, col).trimmed()))
            << "caption of column " << col;
    }
}

// One row of the table for the test below: the admission as the patient record holds it, blanks
// included, and what the list and the labels must then show. A doctor label without a middle name
// still ends in the blank that would precede it.
struct FamilyCase
{
    int tab;
    const char *idNum;
    const char *trans;
    const char *exam;
    const char *doctorLabel;
    const char *interpretation; // as plain text
    bool rich;
};

// Runs the same checks over six sub-tabs. The switch maps each one to its widgets and label
// numbers, and everything after it is common, so a new family needs a table row and a case.
TEST_F(ImagingResultsTest, EachFamilyListsAndShowsTheClickedResult)
{
    const FamilyCase cases[] = {
        // The x-ray never shows the middle name.
        {ResultsTab::SubXray, "2610439", "XR26110088", "KUB (PLAIN ABDOMEN)", "NAKAMURA , HELEN ",
         "IMPRESSION: Radio-opaque density, 6 mm, along the course of the right ureter.", true},
        {ResultsTab::SubUltrasound, "2610439", "US26120009", "KIDNEYS, URETERS AND BLADDER ULTRASOUND",
         "NAKAMURA , HELEN GRACE", "Mild hydronephrosis of the right kidney.", false},
        {ResultsTab::SubCT, "2610439", "CT26120004", "CT STONOGRAM", "OSTROWSKI , PETER ",
         "A 6 x 5 mm calculus", false},
        // MRI and the women's center: trimmed admission, no middle name.
        {ResultsTab::SubMRI, " 2610439 ", "MR26120002", "MR UROGRAPHY", "NAKAMURA , HELEN ",
         "MR UROGRAPHY: No filling defect in the collecting systems.", true},
        {ResultsTab::SubWomen, "2610525 ", "WC26120003", "PELVIC ULTRASOUND", "OSTROWSKI , PETER ",
         "Normal-sized uterus.", false},
        // Nuclear: the admission as it is; the middle name shown.
        {ResultsTab::SubNuclear, "2610439", "NM26120001", "RENAL SCAN (DTPA)", "NAKAMURA , HELEN GRACE",
         "Delayed excretion on the right", false},
    };
    for (const FamilyCase &c : cases) {
        SCOPED_TRACE(c.trans);
        ResultsTab tab;
        PatientInWork p = renalPatient();
        p.IdNum = QLatin1String(c.idNum);
        tab.setPatient(p);
        ui::FlexGrid *grid = nullptr;
        ui::RichTextBox *box = nullptr;
        // Stays null for nuclear medicine, which has no such button in this test; the check at the
        // end is then skipped.
        QPushButton *view = nullptr;
        // X-ray, ultrasound, CT and women's center share one label map and differ by index
        // (transaction number at 6, 17, 29 and 41). MRI and nuclear have maps of their own, so MRI
        // can use 6 again without meaning the x-ray's label.
        QMap<int, QLabel *> *labels = nullptr;
        // A films index of -1 means that the family has no films label to check.
        int trans = 0, exam = 0, doctor = 0, films = -1;
        // Both capture this round's tab by reference and are called before the round ends.
        std::function<void()> load, click;
        switch (c.tab) {
        case ResultsTab::SubXray:
            grid = tab.mshflexXray, box = tab.txtXrayInterp, view = tab.cmdResultX[2], labels = &tab.lblXrayInfo;
            trans = 6, exam = 9, doctor = 11, films = 10;
            load = [&] { tab.LoadXrayResults(); };
            click = [&] { tab.mshflexXray_Click(); };
            break;
        case ResultsTab::SubUltrasound:
            grid = tab.mshflexUltra, box = tab.txtUltraInterp, view = tab.cmdResultU[2], labels = &tab.lblXrayInfo;
            trans = 17, exam = 14, doctor = 12, films = 13;
            load = [&] { tab.LoadUltrasoundResults(); };
            click = [&] { tab.mshflexUltra_Click(); };
            break;
        case ResultsTab::SubCT:
            grid = tab.mshflexCT, box = tab.txtCTInterp, view = tab.cmdCTexit[2], labels = &tab.lblXrayInfo;
            trans = 29, exam = 26, doctor = 24, films = 25;
            load = [&] { tab.LoadCTResults(); };
            click = [&] { tab.mshflexCT_Click(); };
            break;
        case ResultsTab::SubMRI:
            grid = tab.MSHFlexMRI, box = tab.txtMRIInterp, view = tab.cmdMRIResult[2], labels = &tab.lblMRIInfo;
            trans = 6, exam = 9, doctor = 11, films = 10;
            load = [&] { tab.LoadMRIResults(); };
            click = [&] { tab.MSHFlexMRI_Click(); };
            break;
        case ResultsTab::SubWomen:
            grid = tab.mshWCResults, box = tab.txtWCInterpretation, view = tab.cmdResultWC[1], labels = &tab.lblXrayInfo;
            trans = 41, exam = 38, doctor = 36, films = 37;
            load = [&] { tab.LoadWCResults(); };
            click = [&] { tab.mshWCResults_Click(); };
            break;
        default:
            grid = tab.mshflexNuclear, box = tab.txtNucInterp, labels = &tab.lblNuclearInfo;
            trans = 5, exam = 8, doctor = 9;
            load = [&] { tab.Get_NuclearResults(); };
            click = [&] { tab.mshflexNuclear_Click(); };
            break;
        }
        load();
        EXPECT_TRUE(script.shown().isEmpty());
        // The header and one result. An assertion, since the cells of row 1 are read next.
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_EQ(grid->Cols(), 9);
        EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Trans. No "));
        EXPECT_EQ(grid->ColWidth(0), 1);
        EXPECT_EQ(grid->ColWidth(2), 1 + 3000);
        EXPECT_EQ(grid->TextMatrix(1, 1), QLatin1String(c.trans));
        EXPECT_EQ(grid->TextMatrix(1, 2), QLatin1String(c.exam));
        EXPECT_TRUE(grid->isEnabled());
        // The x-ray, MRI and women's-center lists never show the middle name;
        // the ultrasound and nuclear readers have one.
        const bool middleShown = c.tab == ResultsTab::SubUltrasound || c.tab == ResultsTab::SubNuclear;
        // CT counts among the families without a middle name here: its cell is expected empty, as
        // its doctor label expects.
        EXPECT_EQ(grid->TextMatrix(1, 7).isEmpty(), !middleShown);
        // Only the x-ray list closes the middle name column altogether; the others keep its width
        // even where the cell is empty.
        EXPECT_EQ(grid->ColWidth(7) == 0, c.tab == ResultsTab::SubXray);

        // A nuclear click reads nothing: the interpretation came with the list.
        const quint64 before = db.connection().statementCount();
        grid->setRow(1);
        click();
        EXPECT_EQ(db.connection().statementCount() - before, c.tab == ResultsTab::SubNuclear ? 0u : 1u);
        EXPECT_EQ((*labels)[trans]->text(), QLatin1String(c.trans));
        EXPECT_EQ((*labels)[exam]->text(), QLatin1String(c.exam));
        EXPECT_EQ((*labels)[doctor]->text(), QLatin1String(c.doctorLabel));
        if (films >= 0) {
            EXPECT_EQ((*labels)[films]->text(), QString());
        }
        EXPECT_TRUE(box->Text().contains(QLatin1String(c.interpretation))) << box->Text().toStdString();
        // A rich reading shows formatted, never as its markup: in the box
        // and in the list's Interpretation column alike, while the cell
        // keeps the reading as stored for the box.
        EXPECT_FALSE(box->Text().contains(QStringLiteral("\\rtf")));
        // The view's model has no header row, so model row 0 is grid row 1. The display role gives
        // what the user sees, while TextMatrix gives the stored text.
        const QString shown = grid->view()->model()->index(0, 8).data(Qt::DisplayRole).toString();
        EXPECT_TRUE(shown.contains(QLatin1String(c.interpretation))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("\\rtf"))) << shown.toStdString();
        EXPECT_EQ(ui::isRtf(grid->TextMatrix(1, 8)), c.rich);
        if (view) {
            EXPECT_TRUE(view->isEnabled());
        }
    }
}

// An empty list keeps a blank row under its header and is disabled, so a row count of 2 alone does
// not tell one result from none.
TEST_F(ImagingResultsTest, EmptyListsShowOneDisabledRow)
{
    ResultsTab tab;
    tab.setPatient(patient(QStringLiteral("2610514")));
    // Text left from an earlier result, to show that loading the x-ray list clears the label.
    tab.lblXrayInfo[6]->setText(QStringLiteral("earlier"));
    tab.LoadXrayResults();
    tab.LoadUltrasoundResults();
    tab.LoadCTResults();
    tab.LoadMRIResults();
    tab.LoadWCResults();
    tab.Get_NuclearResults();
    for (ui::FlexGrid *grid : {tab.mshflexXray, tab.mshflexUltra, tab.mshflexCT, tab.MSHFlexMRI, tab.mshWCResults,
                               tab.mshflexNuclear}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        EXPECT_EQ(grid->Rows(), 2);
        EXPECT_TRUE(grid->TextMatrix(1, 1).isEmpty());
        EXPECT_FALSE(grid->isEnabled());
    }
    EXPECT_TRUE(tab.lblXrayInfo[6]->text().isEmpty());
    // Enabled by hand so that the click has something to undo: on the blank row it must disable
    // the button, and do so without a message.
    tab.cmdResultX[2]->setEnabled(true);
    tab.mshflexXray_Click();
    EXPECT_FALSE(tab.cmdResultX[2]->isEnabled());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(ImagingResultsTest, NoResultIsHiddenBehindAnEmptyFirstNumber)
{
    // A result whose request number is empty comes first: the next one must
    // still get a row of its own.
    db.exec(QStringLiteral("INSERT INTO RADIOLOGY..tbCTResult (Requestnum, IDNum, ExamName, TransDate, RadiologistID) "
                           "VALUES ('', '2610439', 'CT WHOLE ABDOMEN', '2026-12-01 08:00:00', 'D0121')"));
    ResultsTab tab;
    tab.setPatient(renalPatient());
    tab.LoadCTResults();
    // The header, the result without a number and the numbered one. An empty number cell is also
    // what the blank row of an empty list looks like, so it cannot be taken as a sign that the row
    // is free.
    ASSERT_EQ(tab.mshflexCT->Rows(), 3);
    EXPECT_EQ(tab.mshflexCT->TextMatrix(1, 2), QStringLiteral("CT WHOLE ABDOMEN"));
    EXPECT_EQ(tab.mshflexCT->TextMatrix(2, 1), QStringLiteral("CT26120004"));
}

// The imaging grids hold these eight fields in the same order from column 1 on, which puts the
// middle name in column 7 and the interpretation in column 8. Changing the order here would shift
// the columns the other tests read.
TEST_F(ImagingResultsTest, GetResultsAnswersTheFieldsOfEachKind)
{
    clsResults results;
    const QStringList imaging{QStringLiteral("TRANS. NO"),    QStringLiteral("EXAM. NAME"),    QStringLiteral("TRANS. DATE"),
                              QStringLiteral("RESULT DATE"),  QStringLiteral("DR. LASTNAME"),  QStringLiteral("DR. FIRSTNAME"),
                              QStringLiteral("DR. MiddleName"), QStringLiteral("Interpretation")};
    for (const char *kind : {"1", "2", "3"}) {
        const db::Recordset rows = results.GetResults(QString(), QStringLiteral("2610439"), QLatin1String(kind));
        EXPECT_EQ(rows.fieldNames(), imaging) << kind;
        EXPECT_EQ(rows.recordCount(), 1) << kind;
    }
    const db::Recordset lab = results.GetResults(QString(), QStringLiteral("2610424"), QStringLiteral("4"));
    EXPECT_EQ(lab.fieldNames(),
              (QStringList{QStringLiteral("RequestNum"), QStringLiteral("Resultdate"), QStringLiteral("LabExamID"),
                           QStringLiteral("LabExam"), QStringLiteral("SectionName"), QStringLiteral("Reference"),
                           QStringLiteral("Remarks"), QStringLiteral("Status")}));
    EXPECT_GE(lab.recordCount(), 2);
    // An unknown kind throws instead of answering an empty list, which could be mistaken for a
    // patient without results.
    EXPECT_THROW(results.GetResults(QString(), QStringLiteral("2610439"), QStringLiteral("5")), db::DbError);
}

} // namespace
