// The request tab's page: the exam lists, the orders grid and its buttons,
// and their layout at the window's size.

#include "requests/RequestTab.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The design, in twips: the request tab's lists and its orders grid as drawn.
constexpr int designLabWidth = 2415;
constexpr int designXrayWidth = 2415;
constexpr int designUltraWidth = 2475;
constexpr int designOrdersWidth = 4665;
constexpr int designOrdersHeight = 2835;

// Places of the exam grid (rows and columns of the tab's frame).
enum Column { colLab, colXray, colUltra, colOthers, colBeside, columnCount };
enum Row { rowCaptions, rowLists, rowOrdersCaption, rowOrders, rowButtons };

void unpin(QWidget *widget)
{
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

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

RequestTab::RequestTab(OrderBatch &orders, QWidget *parent) : QWidget(parent), Orders(orders)
{
    setObjectName(QStringLiteral("RequestTab"));
    QWidget *page = this;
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

    layoutPage();

    // The grid and the count show the batch after every change.
    Orders.changed = [this] {
        ordersGrid::show(*mshflexOrders, Orders);
        CountRequests();
    };
    ui::connect(cmdSave, &QPushButton::clicked, this, &RequestTab::cmdSave_Click);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &RequestTab::cmdDelete_Click);
    ui::connect(mshflexOrders, &ui::FlexGrid::DblClick, this, &RequestTab::mshflexOrders_DblClick);
    ui::connect(mshflexOrders, &ui::FlexGrid::MouseMove, this, &RequestTab::mshflexOrders_MouseMove);
    requestTab::ConnectExamAdding(*this);
    requestTab::WatchOrdersWidth(*this);
    ui::connect(lstListOthers, &ui::CheckListBox::Click, this, &RequestTab::lstListOthers_Click);
}

void RequestTab::layoutPage()
{
    // Everything of the tab stands in the frame of the common exams.
    auto *grid = new QGridLayout(fraCommonExams);
    grid->addWidget(lblInfo.value(11), rowCaptions, colLab);
    grid->addWidget(lblInfo.value(12), rowCaptions, colXray);
    grid->addWidget(lblInfo.value(13), rowCaptions, colUltra);
    grid->addWidget(lblInfo.value(0), rowCaptions, colOthers);
    grid->addWidget(lstListLaboratory, rowLists, colLab, 3, 1);
    grid->addWidget(lstListXray, rowLists, colXray, 3, 1);
    grid->addWidget(lstListUltra, rowLists, colUltra, 3, 1);
    grid->addWidget(cmdLabMore, rowButtons, colLab);
    grid->addWidget(cmdXrayMore, rowButtons, colXray);
    grid->addWidget(cmdUltraMore, rowButtons, colUltra);
    m_totals = new QHBoxLayout;
    m_totals->addWidget(lblLabel8.value(33));
    m_totals->addWidget(lblLabel8.value(36));
    m_totals->addStretch(1);
    m_totals->addWidget(cmdSave);
    m_totals->addWidget(cmdDelete);
    grid->setRowStretch(rowLists, 1);
    m_exams = grid;
    PlaceOrders(false, 0);

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->addWidget(fraCommonExams);
}

void RequestTab::PlaceOrders(bool beside, int roomBeside)
{
    QGridLayout *grid = m_exams;
    if (!grid)
        return;
    QLabel *ordersCaption = lblInfo.value(14);
    // The widgets move only when the arrangement changes.
    if (!m_placed || beside != m_besideLists) {
        for (QWidget *moved : {static_cast<QWidget *>(lstListOthers), static_cast<QWidget *>(ordersCaption),
                               static_cast<QWidget *>(mshflexOrders)})
            grid->removeWidget(moved);
        grid->removeItem(m_totals);
        unpin(mshflexOrders);
        if (beside) {
            grid->addWidget(lstListOthers, rowLists, colOthers, 3, 1);
            grid->addWidget(ordersCaption, rowCaptions, colBeside);
            grid->addWidget(mshflexOrders, rowLists, colBeside, 3, 1);
            grid->addLayout(m_totals, rowButtons, colBeside);
        } else {
            grid->addWidget(lstListOthers, rowLists, colOthers);
            grid->addWidget(ordersCaption, rowOrdersCaption, colOthers);
            grid->addWidget(mshflexOrders, rowOrders, colOthers);
            grid->addLayout(m_totals, rowButtons, colOthers);
            mshflexOrders->setFixedHeight(ui::twipsToPixelsY(designOrdersHeight));
        }
        m_placed = true;
        m_besideLists = beside;
    }
    if (beside) {
        // The four lists are equally wide; the grid takes the rest.
        const int stretches[] = {designXrayWidth, designXrayWidth, designXrayWidth, designXrayWidth, roomBeside};
        for (int col = 0; col < columnCount; ++col)
            grid->setColumnStretch(col, stretches[col]);
    } else {
        const int stretches[] = {designLabWidth, designXrayWidth, designUltraWidth, designOrdersWidth, 0};
        for (int col = 0; col < columnCount; ++col)
            grid->setColumnStretch(col, stretches[col]);
    }
}
