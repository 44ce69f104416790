// The workspace's request tab ("&Send Requests"), its activity tab ("Nurses
// Activity Request") and its operation-schedule tab: their pages and the
// members the workspace shell calls. The requests themselves are entered,
// saved and tracked here as that work is added.

#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

QWidget *frmFinal::makeRequestsPage()
{
    auto *page = new QWidget(this);
    fraCommonExams = ui::make<QGroupBox>(page, "fraCommonExams", "Common Diagnostic Exams");
    lstListLaboratory = ui::make<ui::CheckListBox>(page, "lstListLaboratory");
    lstListLaboratory->setSorted(true);
    lstListLaboratory->setFixedPitch(true);
    lstListXray = ui::make<ui::CheckListBox>(page, "lstListXray");
    lstListUltra = ui::make<ui::CheckListBox>(page, "lstListUltra");
    lstListOthers = ui::make<ui::CheckListBox>(page, "lstListOthers");
    cmdLabMore = ui::make<QPushButton>(page, "cmdLabMore", "Laboratory");
    cmdXrayMore = ui::make<QPushButton>(page, "cmdXrayMore", "X-Ray");
    cmdUltraMore = ui::make<QPushButton>(page, "cmdUltraMore", "Ultrasound");
    lblInfo[0] = ui::make<QLabel>(page, "lblInfo(0)", "Other Departments");
    lblInfo[14] = ui::make<QLabel>(page, "lblInfo(14)", "Orders:");

    mshflexOrders = ui::make<ui::FlexGrid>(page, "mshflexOrders");
    mshflexOrders->setCols(21);
    mshflexOrders->setFormatString(QStringLiteral(
        " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS"
        "|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS"));
    mshflexOrders->setRows(2);
    // Bookkeeping of the orders grid, never shown to the nurse.
    mshflexProfileList = ui::make<ui::FlexGrid>(page, "mshflexProfileList");
    mshflexProfileList->setFormatString(QStringLiteral(
        " |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    mshflexProfileList->setRows(2);
    mshflexProfileList->hide();

    lblLabel8[33] = ui::make<QLabel>(page, "lblLabel8(33)", "Total Requests:");
    lblLabel8[36] = ui::make<QLabel>(page, "lblLabel8(36)", "0");
    cmdSave = ui::make<QPushButton>(page, "cmdSave", "&Save");
    cmdDelete = ui::make<QPushButton>(page, "cmdDelete", "&Delete");

    using namespace ui::layout;
    Column {
        Group(fraCommonExams,
              Row {
                  grow(Column { cmdLabMore, grow(lstListLaboratory) }),
                  grow(Column { cmdXrayMore, grow(lstListXray) }),
                  grow(Column { cmdUltraMore, grow(lstListUltra) }),
                  grow(Column {
                      lblInfo[0], grow(lstListOthers), lblInfo[14], grow(mshflexOrders),
                      Row { lblLabel8[33], lblLabel8[36], st, cmdSave, cmdDelete },
                  }),
              }),
    }.attachTo(page);
    return page;
}

QWidget *frmFinal::makeActivityPage()
{
    auto *page = new QWidget(this);
    for (int kind : {0, 1, 2})
        mshflexProcessed[kind] = ui::make<ui::FlexGrid>(page, QStringLiteral("mshflexProcessed(%1)").arg(kind));
    lblPendingRequest[0] = ui::make<QLabel>(page, "lblPendingRequest(0)", "Pending Requests");
    lblPendingRequest[1] = ui::make<QLabel>(page, "lblPendingRequest(1)");
    using namespace ui::layout;
    Grid {
        grow(mshflexProcessed[0]), grow(mshflexProcessed[1]), br,
        grow(mshflexProcessed[2]), Row { lblPendingRequest[0], lblPendingRequest[1], st },
    }.attachTo(page);
    return page;
}

QWidget *frmFinal::makeSchedulePage()
{
    auto *page = new QWidget(this);
    fraSchedule = ui::make<QGroupBox>(page, "fraSchedule", "Request for Operation Schedule");
    MonthView1 = ui::make<QCalendarWidget>(page, "MonthView1");
    chkClearance = ui::make<QCheckBox>(page, "chkClearance", "Clearance Details");
    cmdProcedure = ui::make<QPushButton>(page, "cmdProcedure", "...");
    using namespace ui::layout;
    Row {
        Group(fraSchedule, Column { MonthView1, Row { chkClearance, st, cmdProcedure }, st }),
        st,
    }.attachTo(page);
    return page;
}

void frmFinal::LoadExams() {}

void frmFinal::cmdSave_Click() {}

void frmFinal::CSR() {}

void frmFinal::PostCharges() {}

void frmFinal::CountRequests() {}

void frmFinal::Post_Assessment() {}

void frmFinal::UnloadRequestForms() {}

void frmFinal::LoadORRooms() {}

void frmFinal::ShowORSchedule() {}

void frmFinal::Reload_PendingRequests() {}

void frmFinal::ArrangeRequestGrids() {}

void frmFinal::Get_CanPenProc()
{
    // The header stays still while the request grids fill; the tabs open
    // once the patient's requests are known.
    fraPatientInfo->setEnabled(false);
    tabSSTab1->setEnabled(true);
    fraPatientInfo->setEnabled(true);
}
