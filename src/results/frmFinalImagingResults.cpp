// The imaging sub-tabs of the results tab (x-ray, ultrasound, CT, MRI,
// women's center, nuclear medicine) and the switch that loads each sub-tab
// the first time the nurse selects it for the opened patient.
//
// The six tabs are one family: a grid of the admission's results, value
// labels and an interpretation box for the clicked result, and a View button
// that the click enables. What differs per tab is kept in ImagingFamily.

#include "results/ResultsTab.h"

#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichTextBox.h"
#include "results/ResultGrid.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"

#include <QEvent>
#include <QAbstractItemView>
#include <QTableView>

#include <array>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kImagingFormat = QStringLiteral(
    " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
    "|<DR. Middlename |<Interpretation");

} // namespace

struct ResultsTab::ImagingFamily
{
    ui::FlexGrid *grid = nullptr;
    ui::RichTextBox *box = nullptr;
    QMap<int, QLabel *> *labels = nullptr;
    // The value labels: trans. no., trans. date, result date, exam, no. of
    // films (-1: none), doctor.
    int trans = 0, transDate = 0, resultDate = 0, exam = 0, films = -1, doctor = 0;
    /// The value labels a load empties.
    QList<int> clearedByLoad;
    QPushButton *view = nullptr;
    /// Where the list comes from: a kind of the result-list component, or a
    /// station procedure with the admission (trimmed or as it is).
    QString kind;
    QString procedure;
    bool trimAdmission = true;
    QString transField = QStringLiteral("TRANS. NO");
    /// Column 7 (the middle name) written; hidden when it never is.
    bool middleName = true;
    bool hideMiddleName = false;
    /// The interpretation of a clicked result is read again from its table;
    /// empty: the grid's column 8 is shown (nuclear medicine).
    QString interpretation;
};

namespace {
QList<int> range(int first, int last)
{
    QList<int> list;
    for (int i = first; i <= last; ++i)
        list << i;
    return list;
}
} // namespace

ResultsTab::ImagingFamily ResultsTab::imagingFamily(SubTab subTab)
{
    ImagingFamily f;
    // The controls, the value labels (trans. no., trans. date, result date,
    // exam, no. of films, doctor) and the View button of a tab.
    const auto set = [&f](ui::FlexGrid *grid, ui::RichTextBox *box, QMap<int, QLabel *> *labels,
                          std::array<int, 6> values, QPushButton *view) {
        f.grid = grid;
        f.box = box;
        f.labels = labels;
        f.trans = values[0];
        f.transDate = values[1];
        f.resultDate = values[2];
        f.exam = values[3];
        f.films = values[4];
        f.doctor = values[5];
        f.view = view;
    };
    switch (subTab) {
    case SubXray:
        set(mshflexXray, txtXrayInterp, &lblXrayInfo, {6, 7, 8, 9, 10, 11}, cmdResultX[2]);
        f.clearedByLoad = range(6, 17) + range(24, 29);
        f.kind = QStringLiteral("1");
        f.middleName = false;
        f.hideMiddleName = true;
        f.interpretation = QStringLiteral("Select Interpretation From Radiology..tbXRResult Where Requestnum = ?");
        break;
    case SubUltrasound:
        set(mshflexUltra, txtUltraInterp, &lblXrayInfo, {17, 16, 15, 14, 13, 12}, cmdResultU[2]);
        f.kind = QStringLiteral("2");
        if (!UltrasoundReadingByCatalogue) {
            f.interpretation = QStringLiteral("Select Interpretation From Radiology..tbUlResult Where Requestnum = ?");
            break;
        }
        // The result shows only when its exam is in the ultrasound catalogue.
        f.interpretation = QStringLiteral(
            "Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U "
            " Inner Join Build_File..tbcoUltraExam E On U.ItemCode = E.UltraExamID  Where U.Requestnum = ?");
        break;
    case SubCT:
        set(mshflexCT, txtCTInterp, &lblXrayInfo, {29, 28, 27, 26, 25, 24}, cmdCTexit[2]);
        f.kind = QStringLiteral("3");
        f.interpretation = QStringLiteral("Select Interpretation From Radiology..tbCTResult Where Requestnum = ?");
        break;
    case SubMRI:
        set(MSHFlexMRI, txtMRIInterp, &lblMRIInfo, {6, 7, 8, 9, 10, 11}, cmdMRIResult[2]);
        f.clearedByLoad = range(6, 11);
        f.procedure = QStringLiteral("STATION..Nurse_GetMRI");
        f.middleName = false;
        f.interpretation = QStringLiteral("Select Interpretation From Radiology..tbMRIResult Where Requestnum = ?");
        break;
    case SubWomen:
        set(mshWCResults, txtWCInterpretation, &lblXrayInfo, {41, 40, 39, 38, 37, 36}, cmdResultWC[1]);
        f.clearedByLoad = range(36, 41);
        f.procedure = QStringLiteral("STATION..Nurse_GetWC");
        f.middleName = false;
        f.interpretation = QStringLiteral("Select Interpretation From Radiology..tbobulresult Where Requestnum = ?");
        break;
    case SubNuclear:
        set(mshflexNuclear, txtNucInterp, &lblNuclearInfo, {5, 6, 7, 8, -1, 9}, nullptr);
        f.clearedByLoad = range(5, 9);
        f.procedure = QStringLiteral("STATION..Nurse_GetNuclear");
        f.trimAdmission = false;
        f.transField = QStringLiteral("TRANS. NO.");
        break;
    default:
        break;
    }
    return f;
}

void ResultsTab::makeImagingTabs(const QList<QWidget *> &pages)
{
    const auto view = [](QWidget *page, QMap<int, QPushButton *> &array, int index, const char *name) {
        auto *made = ui::make<QPushButton>(page, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index),
                                           QStringLiteral("View"));
        made->setEnabled(false);
        array[index] = made;
    };
    const auto refresh = [](QWidget *page, QMap<int, QPushButton *> &array, int index, const char *name) {
        array[index] = ui::make<QPushButton>(page, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index),
                                             QStringLiteral("Refresh"));
    };
    const auto labels = [](QWidget *page, QMap<int, QLabel *> &array, const char *name, int first, int last) {
        for (int i = first; i <= last; ++i)
            array[i] = ui::make<QLabel>(page, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
    };

    struct Page
    {
        SubTab tab;
        const char *grid;
        ui::FlexGrid **gridMember;
        const char *box;
        ui::RichTextBox **boxMember;
    };
    const Page made[] = {
        {SubXray, "mshflexXray", &mshflexXray, "txtXrayInterp", &txtXrayInterp},
        {SubUltrasound, "mshflexUltra", &mshflexUltra, "txtUltraInterp", &txtUltraInterp},
        {SubCT, "mshflexCT", &mshflexCT, "txtCTInterp", &txtCTInterp},
        {SubMRI, "MSHFlexMRI", &MSHFlexMRI, "txtMRIInterp", &txtMRIInterp},
        {SubWomen, "mshWCResults", &mshWCResults, "txtWCInterpretation", &txtWCInterpretation},
        {SubNuclear, "mshflexNuclear", &mshflexNuclear, "txtNucInterp", &txtNucInterp},
    };
    for (const Page &page : made) {
        QWidget *parent = pages[page.tab];
        *page.gridMember = ui::make<ui::FlexGrid>(parent, QLatin1String(page.grid));
        *page.boxMember = ui::make<ui::RichTextBox>(parent, QLatin1String(page.box));
        ui::connect(*page.gridMember, &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); },
                    QStringLiteral("frmFinal.mshflexXray_MouseMove"));
        results::touchAutoLockOnMouseMove(*page.boxMember);
        results::layOutGrid(*page.gridMember, kImagingFormat, {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500}, 1);
    }
    results::touchAutoLockOnMouseMove(tabSSTab2);
    labels(pages[SubXray], lblXrayInfo, "lblXrayInfo", 0, 11);
    labels(pages[SubUltrasound], lblXrayInfo, "lblXrayInfo", 12, 23);
    labels(pages[SubCT], lblXrayInfo, "lblXrayInfo", 24, 35);
    labels(pages[SubWomen], lblXrayInfo, "lblXrayInfo", 36, 47);
    labels(pages[SubMRI], lblMRIInfo, "lblMRIInfo", 0, 11);
    labels(pages[SubNuclear], lblNuclearInfo, "lblNuclearInfo", 0, 9);
    view(pages[SubXray], cmdResultX, 2, "cmdResultX");
    view(pages[SubUltrasound], cmdResultU, 2, "cmdResultU");
    view(pages[SubCT], cmdCTexit, 2, "cmdCTexit");
    view(pages[SubMRI], cmdMRIResult, 2, "cmdMRIResult");
    view(pages[SubWomen], cmdResultWC, 1, "cmdResultWC");
    refresh(pages[SubXray], cmdResultX, 0, "cmdResultX");
    refresh(pages[SubUltrasound], cmdResultU, 0, "cmdResultU");
    refresh(pages[SubCT], cmdCTexit, 0, "cmdCTexit");
    refresh(pages[SubMRI], cmdMRIResult, 0, "cmdMRIResult");
    refresh(pages[SubWomen], cmdResultWC, 3, "cmdResultWC");
    refresh(pages[SubNuclear], cmdNuclear, 0, "cmdNuclear");

    // The captions: two rows of three pairs; the value labels are written by
    // the clicks.
    struct Caption
    {
        QMap<int, QLabel *> *array;
        int caption;
        const char *text;
    };
    const Caption captions[] = {
        {&lblXrayInfo, 0, "Trans. No."},   {&lblXrayInfo, 1, "Trans.Date"},    {&lblXrayInfo, 2, "Result Date"},
        {&lblXrayInfo, 3, "Exam Name"},    {&lblXrayInfo, 4, "No. of Films"},  {&lblXrayInfo, 5, "Radiologist"},
        {&lblXrayInfo, 23, "Trans. No."},  {&lblXrayInfo, 22, "Trans.Date"},   {&lblXrayInfo, 21, "Result Date"},
        {&lblXrayInfo, 20, "Exam Name"},   {&lblXrayInfo, 19, "No. of Films"}, {&lblXrayInfo, 18, "Sonologist"},
        {&lblXrayInfo, 35, "Trans. No."},  {&lblXrayInfo, 34, "Trans.Date"},   {&lblXrayInfo, 33, "Result Date"},
        {&lblXrayInfo, 32, "Exam Name"},   {&lblXrayInfo, 31, "No. of Films"}, {&lblXrayInfo, 30, "Radiologist"},
        {&lblXrayInfo, 47, "Trans. No."},  {&lblXrayInfo, 46, "Trans. Date"},  {&lblXrayInfo, 45, "Result Date"},
        {&lblXrayInfo, 44, "Exam Name"},   {&lblXrayInfo, 43, " No. of Films"}, {&lblXrayInfo, 42, "Radiologist"},
        {&lblMRIInfo, 0, "Trans. No."},    {&lblMRIInfo, 1, "Trans. Date"},    {&lblMRIInfo, 2, "Result Date"},
        {&lblMRIInfo, 3, "Exam Name"},     {&lblMRIInfo, 5, " No. of Films"},  {&lblMRIInfo, 4, "Radiologist"},
        {&lblNuclearInfo, 0, "Trans. No."}, {&lblNuclearInfo, 2, "Trans. Date"}, {&lblNuclearInfo, 4, "Result Date"},
        {&lblNuclearInfo, 1, "Exam Name"}, {&lblNuclearInfo, 3, "Attending Dr."},
    };
    for (const Caption &caption : captions)
        (*caption.array)[caption.caption]->setText(QLatin1String(caption.text));

    using namespace ui::layout;
    // Captions and value labels, in the rows the nurse reads them.
    const auto details = [](QMap<int, QLabel *> &array, std::array<std::pair<int, int>, 6> pairs) {
        return Grid { array[pairs[0].first], array[pairs[0].second], array[pairs[1].first], array[pairs[1].second],
                      array[pairs[2].first], array[pairs[2].second], br,
                      array[pairs[3].first], array[pairs[3].second], array[pairs[4].first], array[pairs[4].second],
                      array[pairs[5].first], array[pairs[5].second] };
    };
    const auto pageLayout = [](QWidget *page, const Grid &labelsGrid, ui::RichTextBox *box, ui::FlexGrid *grid,
                               QPushButton *first, QPushButton *second) {
        Column { labelsGrid, grow(Row { box, grow(Column { grow(grid), Row { st, first, second } }) }) }.attachTo(page);
    };
    pageLayout(pages[SubXray], details(lblXrayInfo, {{{0, 6}, {2, 8}, {5, 11}, {1, 7}, {3, 9}, {4, 10}}}),
               txtXrayInterp, mshflexXray, cmdResultX[2], cmdResultX[0]);
    pageLayout(pages[SubUltrasound], details(lblXrayInfo, {{{23, 17}, {21, 15}, {18, 12}, {22, 16}, {20, 14}, {19, 13}}}),
               txtUltraInterp, mshflexUltra, cmdResultU[2], cmdResultU[0]);
    pageLayout(pages[SubCT], details(lblXrayInfo, {{{35, 29}, {33, 27}, {30, 24}, {34, 28}, {32, 26}, {31, 25}}}),
               txtCTInterp, mshflexCT, cmdCTexit[2], cmdCTexit[0]);
    pageLayout(pages[SubMRI], details(lblMRIInfo, {{{0, 6}, {2, 8}, {4, 11}, {1, 7}, {3, 9}, {5, 10}}}), txtMRIInterp,
               MSHFlexMRI, cmdMRIResult[2], cmdMRIResult[0]);
    pageLayout(pages[SubWomen], details(lblXrayInfo, {{{47, 41}, {45, 39}, {42, 36}, {46, 40}, {44, 38}, {43, 37}}}),
               txtWCInterpretation, mshWCResults, cmdResultWC[1], cmdResultWC[3]);
    Column { Grid { lblNuclearInfo[0], lblNuclearInfo[5], lblNuclearInfo[4], lblNuclearInfo[7], lblNuclearInfo[3],
                    lblNuclearInfo[9], br, lblNuclearInfo[2], lblNuclearInfo[6], lblNuclearInfo[1], lblNuclearInfo[8] },
             grow(Row { txtNucInterp, grow(Column { grow(mshflexNuclear), Row { st, cmdNuclear[0] } }) }) }
        .attachTo(pages[SubNuclear]);

    ui::connect(mshflexXray, &ui::FlexGrid::Click, this, &ResultsTab::mshflexXray_Click);
    ui::connect(mshflexUltra, &ui::FlexGrid::Click, this, &ResultsTab::mshflexUltra_Click);
    ui::connect(mshflexCT, &ui::FlexGrid::Click, this, &ResultsTab::mshflexCT_Click);
    ui::connect(MSHFlexMRI, &ui::FlexGrid::Click, this, &ResultsTab::MSHFlexMRI_Click);
    ui::connect(mshWCResults, &ui::FlexGrid::Click, this, &ResultsTab::mshWCResults_Click);
    ui::connect(mshflexNuclear, &ui::FlexGrid::Click, this, &ResultsTab::mshflexNuclear_Click);
    ui::connect(cmdNuclear[0], &QPushButton::clicked, this, [this] { cmdNuclear_Click(0); }, "frmFinal.cmdNuclear_Click");
    connectArray(cmdResultX, &ResultsTab::cmdResultX_Click, "frmFinal.cmdResultX_Click");
    connectArray(cmdResultU, &ResultsTab::cmdResultU_Click, "frmFinal.cmdResultU_Click");
    connectArray(cmdCTexit, &ResultsTab::cmdCTexit_Click, "frmFinal.cmdCTexit_Click");
    connectArray(cmdMRIResult, &ResultsTab::cmdMRIResult_Click, "frmFinal.cmdMRIResult_Click");
    connectArray(cmdResultWC, &ResultsTab::cmdResultWC_Click, "frmFinal.cmdResultWC_Click");
}

// ---- The switch

void ResultsTab::tabSSTab2_Click(int previousTab)
{
    Q_UNUSED(previousTab);
    struct Load
    {
        int tab;
        void (ResultsTab::*loader)();
    };
    const Load loads[] = {
        {SubUltrasound, &ResultsTab::LoadUltrasoundResults},
        {SubCT, &ResultsTab::LoadCTResults},
        {SubLaboratory, &ResultsTab::LoadLabResults},
        {SubHeart, &ResultsTab::Get_HeartResults},
        {SubRehabilitation, &ResultsTab::Get_PTResults},
        {SubNuclear, &ResultsTab::Get_NuclearResults},
        {SubPulmonary, &ResultsTab::LoadPulmoResults},
        {SubNeurology, &ResultsTab::LoadNeuroResults},
        {SubMRI, &ResultsTab::LoadMRIResults},
        {SubWomen, &ResultsTab::LoadWCResults},
        {SubCBG, &ResultsTab::LoadCBGResults},
    };
    // Before the workspace hands the patient over there is nothing to load;
    // the flags wait for the patient.
    if (!m_patient.IsLoaded())
        return;
    for (const Load &load : loads) {
        if (tabSSTab2->Tab() != load.tab)
            continue;
        // A past admission's viewer reads its lists afresh at every choice
        // and leaves the workspace's flags alone.
        if (ReloadOnEachSelection) {
            (this->*load.loader)();
            continue;
        }
        bool *const flag = m_needLoad[load.tab];
        if (!*flag)
            continue;
        // The flag is cleared whatever the load did: a failed load is
        // repeated by the sub-tab's Refresh, not by selecting it again.
        try {
            (this->*load.loader)();
        } catch (...) {
            // Puts the loading flag down before the error goes on.
            *flag = false;
            throw;
        }
        *flag = false;
        // The laboratory list needs the room of its many columns: it already
        // takes the whole width of the tab, which the window gives it. A
        // minimum width of its own would make the workspace scroll sideways
        // on a laptop screen, on every tab, until the workspace closes.
    }
}

// ---- Loading

void ResultsTab::loadImaging(SubTab subTab)
{
    const ImagingFamily f = imagingFamily(subTab);
    try {
        const auto emptyDetails = [&] {
            for (int label : f.clearedByLoad)
                (*f.labels)[label]->clear();
            f.box->clear();
        };
        // X-ray, MRI and the women's center empty their details before the
        // list is laid out, the others after.
        const bool detailsFirst = subTab == SubXray || subTab == SubMRI || subTab == SubWomen;
        if (detailsFirst)
            emptyDetails();
        results::layOutGrid(f.grid, kImagingFormat,
                            {1000, 3000, 2000, 2000, 1500, 1500, f.hideMiddleName ? -1 : 1500, 1500}, 1);
        if (!detailsFirst)
            emptyDetails();

        db::Recordset rows;
        if (!f.kind.isEmpty()) {
            if (!modStart::ResultsActivity)
                throw db::DbError(QStringLiteral("The result-list component is not available."));
            const QString connectionString =
                modStart::CurrentUser ? modStart::CurrentUser->sqlconnection().connectionString() : QString();
            rows = modStart::ResultsActivity->GetResults(connectionString, m_patient.IdNum, f.kind);
        } else {
            rows = db::shared().callProcedure(f.procedure, {f.trimAdmission ? m_patient.IdNum.trimmed() : m_patient.IdNum});
        }
        const QStringList fields{f.transField,
                                 QStringLiteral("EXAM. NAME"),
                                 QStringLiteral("TRANS. DATE"),
                                 QStringLiteral("RESULT DATE"),
                                 QStringLiteral("DR. LASTNAME"),
                                 QStringLiteral("DR. FIRSTNAME"),
                                 f.middleName ? QStringLiteral("DR. MiddleName") : QString(),
                                 QStringLiteral("Interpretation")};
        results::fillGrid(f.grid, rows, fields);
        // The nuclear list is offered whenever the station answered a result,
        // even one without a transaction number; the others also ask the list.
        f.grid->setEnabled(!rows.isEmpty() && (subTab == SubNuclear || !results::isEmptyList(f.grid)));
    } catch (const std::exception &error) {
        // The list stays empty; the other imaging lists still load.
        modStart::ShowError(error);
    }
}

void ResultsTab::LoadXrayResults()
{
    loadImaging(SubXray);
}

void ResultsTab::LoadUltrasoundResults()
{
    loadImaging(SubUltrasound);
}

void ResultsTab::LoadCTResults()
{
    loadImaging(SubCT);
}

void ResultsTab::LoadMRIResults()
{
    loadImaging(SubMRI);
}

void ResultsTab::LoadWCResults()
{
    loadImaging(SubWomen);
}

void ResultsTab::Get_NuclearResults()
{
    loadImaging(SubNuclear);
}

void ResultsTab::cmdNuclear_Click(int Index)
{
    if (Index == 0)
        Get_NuclearResults();
}

// ---- A clicked result

void ResultsTab::showImagingRow(SubTab subTab)
{
    const ImagingFamily f = imagingFamily(subTab);
    QMap<int, QLabel *> &labels = *f.labels;
    for (int label : {f.trans, f.transDate, f.resultDate, f.exam, f.doctor})
        labels[label]->clear();
    if (subTab == SubWomen)
        labels[f.films]->clear();
    f.box->clear();
    ui::FlexGrid *grid = f.grid;
    const int row = grid->Row();
    if (subTab == SubNuclear) {
        if (grid->Rows() <= 1)
            return;
    } else if (grid->Rows() == 2 && grid->TextMatrix(row, 1).isEmpty()) {
        f.view->setEnabled(false);
        return;
    }
    labels[f.trans]->setText(grid->TextMatrix(row, 1));
    labels[f.transDate]->setText(grid->TextMatrix(row, 3));
    labels[f.resultDate]->setText(grid->TextMatrix(row, 4));
    labels[f.exam]->setText(grid->TextMatrix(row, 2));
    labels[f.doctor]->setText(grid->TextMatrix(row, 5) + QStringLiteral(" , ") + grid->TextMatrix(row, 6) +
                              QStringLiteral(" ") + grid->TextMatrix(row, 7));
    if (f.interpretation.isEmpty()) {
        // The interpretation as the list brought it; no query per click.
        f.box->setTextRTF(grid->TextMatrix(row, 8));
        return;
    }
    // An interpretation that cannot be read leaves "View" as it was.
    const db::Recordset result = db::shared().query(f.interpretation, {grid->TextMatrix(row, 1).trimmed()});
    if (!result.eof())
        f.box->setTextRTF(result.text(QStringLiteral("Interpretation")));
    f.view->setEnabled(true);
}

void ResultsTab::mshflexXray_Click()
{
    showImagingRow(SubXray);
}

void ResultsTab::mshflexUltra_Click()
{
    showImagingRow(SubUltrasound);
}

void ResultsTab::mshflexCT_Click()
{
    showImagingRow(SubCT);
}

void ResultsTab::MSHFlexMRI_Click()
{
    showImagingRow(SubMRI);
}

void ResultsTab::mshWCResults_Click()
{
    showImagingRow(SubWomen);
}

void ResultsTab::mshflexNuclear_Click()
{
    showImagingRow(SubNuclear);
}
