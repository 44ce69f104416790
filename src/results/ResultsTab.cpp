// The results tab's controls and the lists of its sub-tabs. The handlers
// that leave the tab for a report or a viewer are in ResultPrinting.cpp.

#include "results/ResultsTab.h"

#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "platform/db/DbError.h"
#include "results/ResultGrid.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modAutoLock.h"
#include "startup/modStart.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// A caption's position is its sub-tab's index. The order must stay in step with m_needLoad, the
// Sub constants and the literal numbers in ApplySettings: moving "Nuclear" from position 6 would
// make its setting hide another page.
const char *const kResultTabs[] = {"&X-ray", "&Ultrasound", "CT-Scan", "&Laboratory", "Heart Station",
                                   "Rehabilitation Medicine", "Nuclear", "Pulmonary", "Neurology", "MRI",
                                   "Center for Women", "CBG"};

} // namespace

// Pages come first, since controls are built onto them, and connections last. connectArray wires
// just the buttons already in an array, so it has to follow the arrayButton calls.
ResultsTab::ResultsTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsTab"));
    // The workspace's tab answers to the flags that opening a patient and
    // the workspace's Refresh raise.
    m_needLoad = {&modStart::NeedLoadXray, &modStart::NeedLoadUltrasound, &modStart::NeedLoadCT,
                  &modStart::NeedLoadLab,  &modStart::NeedLoadHeart,      &modStart::NeedLoadPT,
                  &modStart::NeedLoadNuclear, &modStart::NeedLoadPulmo,   &modStart::NeedLoadNeuro,
                  &modStart::NeedLoadMRI,  &modStart::NeedLoadWC,         &modStart::NeedLoadCBG};
    tabSSTab2 = ui::make<ui::TabControl>(this, "tabSSTab2");
    QList<QWidget *> sub;
    for (const char *caption : kResultTabs) {
        auto *page = new QWidget(tabSSTab2);
        tabSSTab2->addTab(page, QString::fromLatin1(caption));
        sub << page;
    }
    using namespace ui::layout;

    makeImagingTabs(sub);

    // Laboratory.
    mshflexLab = ui::make<ui::FlexGrid>(sub[SubLaboratory], "mshflexLab");
    mshflexLabTabular = ui::make<ui::FlexGrid>(sub[SubLaboratory], "mshflexLabTabular");
    // Both lists share one column of the layout; while the tabular one is hidden, mshflexLab gets
    // its height.
    mshflexLabTabular->hide();
    cmdTabular = ui::make<QPushButton>(sub[SubLaboratory], "cmdTabular", "View Tabular Format");
    cmdTabular->setEnabled(false);
    results::arrayButton(sub[SubLaboratory], cmdLabView, 0, "cmdLabView", "View Result Per Exam");
    results::arrayButton(sub[SubLaboratory], cmdLabView, 1, "cmdLabView", "View Result Per ChargeSlip");
    cmdPrintTab = ui::make<QPushButton>(sub[SubLaboratory], "cmdPrintTab", "Print Tabular Format");
    results::arrayButton(sub[SubLaboratory], cmdExitResultL, 1, "cmdExitResultL", "Refresh List");
    cmdLabView[0]->setEnabled(false);
    cmdLabView[1]->setEnabled(false);
    cmdPrintTab->setEnabled(false);
    Column { grow(mshflexLab), grow(mshflexLabTabular),
             Row { cmdLabView[0], cmdLabView[1], cmdTabular, cmdPrintTab, st, cmdExitResultL[1] } }
        .attachTo(sub[SubLaboratory]);

    makeClinicalTabs(sub);

    fraResults = ui::make<QGroupBox>(this, "fraResults", "Examination Results");
    mshResults = ui::make<ui::FlexGrid>(this, "mshResults");
    cmdViewRes = ui::make<QPushButton>(this, "cmdViewRes", "&View");
    fraResults->hide();
    Column { grow(tabSSTab2), grow(Group(fraResults, Column { grow(mshResults), Row { st, cmdViewRes } })) }
        .attachTo(this);
    ui::connect(cmdViewRes, &QPushButton::clicked, this, &ResultsTab::cmdViewRes_Click);
    ui::connect(mshResults, &ui::FlexGrid::DblClick, this, &ResultsTab::mshResults_DblClick);

    ui::connect(tabSSTab2, &ui::TabControl::Click, this, &ResultsTab::tabSSTab2_Click);
    ui::connect(mshflexLab, &ui::FlexGrid::Click, this, &ResultsTab::mshflexLab_Click);
    ui::connect(mshflexLabTabular, &ui::FlexGrid::Click, this, &ResultsTab::mshflexLabTabular_Click);
    ui::connect(cmdTabular, &QPushButton::clicked, this, &ResultsTab::cmdTabular_Click);
    for (ui::FlexGrid *grid : {mshflexLab, mshflexLabTabular})
        ui::connect(grid, &ui::FlexGrid::MouseMove, this, [] { modStart::TouchAutoLock(); }, QStringLiteral("frmFinal.mshflexLab_MouseMove"));
    connectArray(cmdExitResultL, &ResultsTab::cmdExitResultL_Click, "frmFinal.cmdExitResultL_Click");
    connectArray(cmdLabView, &ResultsTab::cmdLabView_Click, "frmFinal.cmdLabView_Click");
    ui::connect(cmdPrintTab, &QPushButton::clicked, this, &ResultsTab::cmdPrintTab_Click);

    layOutLabList();
}

// One matching logbook row is enough: the answer is true when a row of the request has
// PrintedByStation 'Y', and false when the request has no row at all.
bool ResultsTab::IsLabResultPrinted(const QString &requestNum)
{
    // The one-time print rule shuts the viewer's print button on this answer:
    // a database that does not answer ends the viewing, never answers "not
    // printed" for a result already printed.
    return !db::shared()
                .query(QStringLiteral("SELECT 1 FROM LABORATORY..TBLABLOGBOOK WHERE requestnum = ? and "
                                      "PrintedByStation = 'Y'"),
                       {requestNum})
                .eof();
}

void ResultsTab::connectArray(QMap<int, QPushButton *> &array, void (ResultsTab::*handler)(int), const char *where)
{
    for (auto it = array.begin(); it != array.end(); ++it) {
        // Copied for each button, because the iterator has moved on by the time of a click:
        // cmdLabView[1] calls cmdLabView_Click(1).
        const int index = it.key();
        ui::connect(it.value(), &QPushButton::clicked, this, [this, handler, index] { (this->*handler)(index); },
                    QString::fromLatin1(where));
    }
}

void ResultsTab::ApplySettings()
{
    // Positions in kResultTabs: 5 is Rehabilitation Medicine, 6 Nuclear, 8 Neurology and 10 Center
    // for Women.
    clsParameters &settings = modStart::Parameters();
    // Result sub-tabs the hospital does not use are hidden, not disabled.
    tabSSTab2->setTabVisible(5, settings.EnablePTResult());
    tabSSTab2->setTabVisible(6, settings.EnableNuclearResult());
    tabSSTab2->setTabVisible(8, settings.EnableNeuroResult());
    tabSSTab2->setTabVisible(10, settings.EnableWCResult());
    // value() gives a null pointer for an index the array lacks, so button 2 of these three arrays
    // must exist before the settings are applied.
    cmdResultX.value(2)->setVisible(modStart::IsNursePrint);
    cmdResultU.value(2)->setVisible(modStart::IsNursePrint);
    cmdCTexit.value(2)->setVisible(modStart::IsNursePrint);
}

// Works one way: with the setting on it rearranges the sub-tab, and with it off it returns without
// putting anything back.
void ResultsTab::ApplyPulmoPrint()
{
    if (!modStart::Parameters().EnablePulmoResultPrint())
        return;
    // The list takes the interpretation frame's place and the tab's whole
    // width; the picture beside the frame moves up to the first place.
    cmdPulmo.value(1)->setVisible(true);
    imgRequest.value(12)->setVisible(false);
    fraPulmo->setVisible(false);
}

// Takes one of two paths. With ResultsOnePlace the combined list is read again at each showing;
// otherwise only the X-ray sub-tab is considered here, and it is read only while its flag is
// raised.
void ResultsTab::Shown()
{
    if (modStart::ResultsOnePlace) {
        ShowCombinedResults();
        return;
    }
    // Without a hasNurseRight callback the && stops before the call and printing is refused.
    modStart::AllowReportPrint = hasNurseRight && hasNurseRight(QStringLiteral("16"));
    if (*m_needLoad[SubXray]) {
        // The flag is lowered after the load, so a load that throws leaves it raised and the next
        // showing tries again.
        LoadXrayResults();
        *m_needLoad[SubXray] = false;
    }
}

void ResultsTab::setPatient(const PatientInWork &patient)
{
    // Compared before m_patient is replaced, while the earlier admission is still known.
    const bool otherAdmission = patient.IdNum != m_patient.IdNum;
    m_patient = patient;
    // One pointer tells for all, as KeepOwnReloadFlags redirects the whole array at once. Shared
    // flags are left to those who raise them, and setting the same admission again raises nothing.
    if (otherAdmission && m_needLoad[SubXray] == &m_ownNeedLoad[SubXray])
        m_ownNeedLoad.fill(true);
}

// Detaches the tab from the modStart flags: m_needLoad then points into m_ownNeedLoad, so a load
// here no longer lowers the shared flag. The own flags start raised only if a patient is loaded;
// otherwise setPatient raises them when the admission changes.
void ResultsTab::KeepOwnReloadFlags()
{
    m_ownNeedLoad.fill(m_patient.IsLoaded());
    for (int sub = 0; sub < SubCount; ++sub)
        m_needLoad[sub] = &m_ownNeedLoad[sub];
}

void ResultsTab::ShowCombinedResults()
{
    tabSSTab2->setVisible(false);
    fraResults->setVisible(true);
    // Shown again, the list keeps the result she chose by its request
    // number and department, wherever it now stands.
    ui::KeptChoice kept(*mshResults, ui::FlexGrid::keyColumns({1, 8}));
    // Emptied before the database is asked: if the procedure throws, rows of an earlier admission
    // are no longer on the screen under the present one.
    mshResults->Clear();
    mshResults->setCols(9);
    mshResults->setRows(2);
    mshResults->setFormatString(QStringLiteral(
        " |<Trans. No |<Exam. Name               |<Trans. Date        |<Result Date       |<DR. Lastname |<DR. Firstname "
        "|<DR. Middlename |Revenued ID"));
    const int base = mshResults->ColWidth(0);
    const int widths[] = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};
    for (int col = 1; col <= 8; ++col)
        mshResults->setColWidth(col, base + widths[col - 1]);
    // Reads for the admission last given to setPatient, which has to come before Shown. No results
    // leave the header and one blank row.
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetResults"), {m_patient.IdNum});
    if (!rows.eof())
        mshResults->setDataSource(rows);
}
