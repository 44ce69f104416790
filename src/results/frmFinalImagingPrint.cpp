// The Refresh and View buttons of the imaging sub-tabs: Refresh reloads the
// list, View prints the clicked result through the radiology printout.

#include "results/ResultsTab.h"

#include "platform/ui/FlexGrid.h"
#include "results/modImagingPrint.h"
#include "startup/modRights.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"

#include <QPushButton>

namespace {

// Chooses the print function and the staging object: Radiology serves x-ray, CT and ultrasound,
// while the other two share one function and differ by department.
enum class Printer { Radiology, MRI, WomensCenter };

/// One imaging sub-tab's buttons.
struct ImagingButtons
{
    ResultsTab::SubTab tab;
    // Indexes in the tab's button array; they must agree with those makeImagingTabs creates, since
    // a click on another index is ignored.
    int refresh;
    int view;
    /// The print right is asked on Refresh too (all but CT).
    bool rightOnRefresh;
    Printer printer;
    // Zero for MRI and the women's center, which are told apart by their Department argument
    // instead.
    int kind; // the detail procedure's numbering
    const char *title;
    const char *caption;
};

// One row per tab, as the lookup expects. Nuclear medicine has none: it has no View button, and
// its Refresh goes through cmdNuclear_Click.
const ImagingButtons kButtons[] = {
    {ResultsTab::SubXray, 0, 2, true, Printer::Radiology, 1, "X-RAY SECTION", "Xray Result"},
    {ResultsTab::SubCT, 0, 2, false, Printer::Radiology, 2, "C.T. SCAN SECTION", "CTSCAN Result"},
    {ResultsTab::SubUltrasound, 0, 2, true, Printer::Radiology, 3, "ULTRASOUND SECTION", "ULTRASOUND Result"},
    {ResultsTab::SubMRI, 0, 2, true, Printer::MRI, 0, "MAGNETIC RESONANCE IMAGING", "MRI Result"},
    {ResultsTab::SubWomen, 3, 1, true, Printer::WomensCenter, 0, "CENTER FOR WOMEN", "Center for Women Result"},
};

} // namespace

// Shared by the five button arrays. The index is looked up in kButtons, so 1 means View on the
// women's tab but nothing on the x-ray tab, where View is 2.
void ResultsTab::imagingButton_Click(SubTab subTab, int Index)
{
    const ImagingButtons *buttons = nullptr;
    for (const ImagingButtons &each : kButtons) {
        if (each.tab == subTab)
            buttons = &each;
    }
    if (!buttons || (Index != buttons->refresh && Index != buttons->view))
        return;
    const bool view = Index == buttons->view;
    // The answer is only stored in AllowReportPrint and does not stop the click here. An injected
    // hasNurseRight takes precedence over the global check. CT asks on Refresh only when
    // CTRefreshAsksPrintRight is set.
    if (view || buttons->rightOnRefresh || (subTab == SubCT && CTRefreshAsksPrintRight))
        modStart::AllowReportPrint = hasNurseRight ? hasNurseRight(QStringLiteral("16"))
                                                   : modStart::HasNurseRight(QStringLiteral("16"), QString());
    if (!view) {
        // Calls the loaders directly, past the first-selection flags of tabSSTab2_Click, which is
        // how a list whose first load failed can be loaded again. The default case stands for the
        // women's center, so a new tab needs its own case.
        switch (subTab) {
        case SubXray: LoadXrayResults(); break;
        case SubUltrasound: LoadUltrasoundResults(); break;
        case SubCT: LoadCTResults(); break;
        case SubMRI: LoadMRIResults(); break;
        default: LoadWCResults(); break;
        }
        return;
    }
    ui::FlexGrid *grid = subTab == SubXray         ? mshflexXray
                         : subTab == SubUltrasound ? mshflexUltra
                         : subTab == SubCT         ? mshflexCT
                         : subTab == SubMRI        ? MSHFlexMRI
                                                   : mshWCResults;
    // The same current row that showImagingRow used to fill the labels, so the printout follows
    // the clicked result.
    const int row = grid->Row();
    modImagingPrint::ImagingPrint print = imagingPrint(grid, row);
    print.kind = buttons->kind;
    print.title = QLatin1String(buttons->title);
    print.caption = QLatin1String(buttons->caption);
    print.directPrint = false;
    // The hospital's setting counts only when PrintLockFollowsSetting is on; otherwise the lock is
    // off whatever the setting says.
    print.disablePrintExport = PrintLockFollowsSetting && modStart::Parameters().DisablePrintAllResults();
    print.withoutReaderCode = PrintWithoutReaderCode;
    // Set for whichever tab is printing, not just MRI.
    if (MRIPrintGivesNumberCaption)
        print.mriNumberValue = QStringLiteral("MRI #");
    // A View that failed (reported, whatever it staged left as it is)
    // may be tried again; one that printed, or found no result, is done.
    modImagingPrint::PrintOutcome outcome = modImagingPrint::PrintOutcome::Printed;
    // Each printer gets its own staging object. The radiology one is also used by the combined
    // list, and print.kind tells its three sections apart.
    switch (buttons->printer) {
    case Printer::Radiology: outcome = modImagingPrint::printRadiologyResult(m_stageRadiology, print); break;
    case Printer::MRI:
        outcome = modImagingPrint::printMRIWCResult(m_stageMri, modImagingPrint::Department::MRI, print);
        break;
    case Printer::WomensCenter:
        outcome = modImagingPrint::printMRIWCResult(m_stageWomensCenter, modImagingPrint::Department::WomensCenter, print);
        break;
    }
    if (outcome == modImagingPrint::PrintOutcome::Failed)
        return;
    QPushButton *viewButton = subTab == SubXray         ? cmdResultX[2]
                              : subTab == SubUltrasound ? cmdResultU[2]
                              : subTab == SubCT         ? cmdCTexit[2]
                              : subTab == SubMRI        ? cmdMRIResult[2]
                                                        : cmdResultWC[1];
    // Stays disabled until a click on a result row makes showImagingRow enable it again, so
    // printing the same result twice takes another click on its row.
    viewButton->setEnabled(false);
}

void ResultsTab::cmdResultX_Click(int Index)
{
    imagingButton_Click(SubXray, Index);
}

void ResultsTab::cmdResultU_Click(int Index)
{
    imagingButton_Click(SubUltrasound, Index);
}

// Despite the name, these are the CT tab's Refresh (0) and View (2) buttons.
void ResultsTab::cmdCTexit_Click(int Index)
{
    imagingButton_Click(SubCT, Index);
}

void ResultsTab::cmdMRIResult_Click(int Index)
{
    imagingButton_Click(SubMRI, Index);
}

void ResultsTab::cmdResultWC_Click(int Index)
{
    imagingButton_Click(SubWomen, Index);
}

// Combines the opened patient with one grid row. Callers must still set kind, title, caption and
// lock. Column 4, the result date, is not carried over.
modImagingPrint::ImagingPrint ResultsTab::imagingPrint(const ui::FlexGrid *grid, int row) const
{
    modImagingPrint::ImagingPrint print;
    print.transNo = grid->TextMatrix(row, 1);
    print.idNum = m_patient.IdNum;
    print.patientName = m_patient.DisplayName();
    print.hospNum = m_patient.HospNum;
    print.attendingDoctor = m_patient.AttendingDoctor;
    print.civilStatus = m_patient.CivilStatus;
    print.age = m_patient.Age;
    print.sex = m_patient.Sex;
    print.room = m_patient.RoomID;
    print.address = m_patient.Address;
    print.examName = grid->TextMatrix(row, 2);
    print.transDate = grid->TextMatrix(row, 3);
    print.doctorLast = grid->TextMatrix(row, 5);
    print.doctorFirst = grid->TextMatrix(row, 6);
    // The x-ray, MRI and women's center loads request no middle name for this column.
    print.doctorMiddle = grid->TextMatrix(row, 7);
    return print;
}
