// The workspace's request tab ("&Send Requests"), its activity tab ("Nurses
// Activity Request") and its operation-schedule tab: their pages and the
// members the workspace shell calls. The requests themselves are entered,
// saved and tracked here as that work is added.

#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "requests/RequestTab.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

/// The common lists of the tab: a light green sorted check list whose items
/// keep their fields at fixed character places. The codes lie beyond the
/// description, out of sight unless the list is wide: no horizontal scroll
/// bar, and the text is cut, not shortened with an ellipsis.
ui::CheckListBox *examList(QWidget *page, const QString &name, bool fixedPitch)
{
    auto *list = ui::make<ui::CheckListBox>(page, name);
    list->setSorted(true);
    list->setFixedPitch(fixedPitch);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(192, 255, 208));
    list->setPalette(palette);
    return list;
}

} // namespace

QWidget *frmFinal::makeRequestsPage()
{
    auto *page = new QWidget(this);
    fraCommonExams = ui::make<QGroupBox>(page, "fraCommonExams", "Common Diagnostic Exams");
    lstListLaboratory = examList(page, QStringLiteral("lstListLaboratory"), true);
    lstListXray = examList(page, QStringLiteral("lstListXray"), true);
    lstListUltra = examList(page, QStringLiteral("lstListUltra"), true);
    lstListOthers = examList(page, QStringLiteral("lstListOthers"), false);
    cmdLabMore = ui::make<QPushButton>(page, "cmdLabMore", "Search Laboratory Exams");
    cmdXrayMore = ui::make<QPushButton>(page, "cmdXrayMore", "Search Xray Exams");
    cmdUltraMore = ui::make<QPushButton>(page, "cmdUltraMore", "Search Ultrasound Exams");
    lblInfo[11] = ui::make<QLabel>(page, "lblInfo(11)", "Laboratory");
    lblInfo[12] = ui::make<QLabel>(page, "lblInfo(12)", "Xray");
    lblInfo[13] = ui::make<QLabel>(page, "lblInfo(13)", "Ultrasound");
    lblInfo[0] = ui::make<QLabel>(page, "lblInfo(0)", "Other Departments");
    lblInfo[14] = ui::make<QLabel>(page, "lblInfo(14)", "Orders:");

    mshflexOrders = ui::make<ui::FlexGrid>(page, "mshflexOrders");
    // Bookkeeping of the orders grid, never shown to the nurse.
    mshflexProfileList = ui::make<ui::FlexGrid>(page, "mshflexProfileList");
    mshflexProfileList->hide();
    requestTab::ResetOrders(*this);
    requestTab::ResetProfileList(*this);

    lblLabel8[33] = ui::make<QLabel>(page, "lblLabel8(33)", "Total Requests:");
    lblLabel8[36] = ui::make<QLabel>(page, "lblLabel8(36)", "0");
    lblLabel8[36]->setStyleSheet(QStringLiteral("color: red;"));
    cmdSave = ui::make<QPushButton>(page, "cmdSave", "&Save");
    cmdDelete = ui::make<QPushButton>(page, "cmdDelete", "&Delete");

    // The lists and the orders grid follow the window's size when the
    // hospital asks for it.
    LayoutRequestsPage(page);

    // The grid and the count show the batch after every change.
    Orders.changed = [this] {
        ordersGrid::show(*mshflexOrders, Orders);
        CountRequests();
    };
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmFinal::cmdSave_Click);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &frmFinal::cmdDelete_Click);
    ui::connect(mshflexOrders, &ui::FlexGrid::DblClick, this, &frmFinal::mshflexOrders_DblClick);
    ui::connect(mshflexOrders, &ui::FlexGrid::MouseMove, this, &frmFinal::mshflexOrders_MouseMove);
    requestTab::ConnectExamAdding(*this);
    requestTab::WatchOrdersWidth(*this);
    ui::connect(lstListOthers, &ui::CheckListBox::Click, this, &frmFinal::lstListOthers_Click);
    return page;
}

QWidget *frmFinal::makeActivityPage()
{
    auto *page = new QWidget(this);
    for (int kind : {0, 1, 2})
        mshflexProcessed[kind] = ui::make<ui::FlexGrid>(page, QStringLiteral("mshflexProcessed(%1)").arg(kind));
    lblPendingRequest[0] = ui::make<QLabel>(page, "lblPendingRequest(0)", "Pending Requests");
    lblPendingRequest[1] = ui::make<QLabel>(page, "lblPendingRequest(1)");
    mshflexReports = ui::make<ui::FlexGrid>(page, "mshflexReports");
    mshflexReports->setRowSelection(true);
    imgListReports = requestTab::ReportPictures();
    cmdViewSOP = ui::make<QPushButton>(page, "cmdViewSOP", "View SOP");
    using namespace ui::layout;
    Grid {
        grow(mshflexProcessed[0]), grow(mshflexProcessed[1]), br,
        grow(mshflexProcessed[2]), Column { Row { lblPendingRequest[0], lblPendingRequest[1], st },
                                            grow(mshflexReports), Row { st, cmdViewSOP } },
    }.attachTo(page);
    return page;
}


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
