// The request tab's page: the exam lists, the orders grid and its buttons,
// and their layout at the window's size.

#include "requests/RequestTab.h"

#include "station/PatientNotices.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>

#include <array>

namespace {

// The design, in twips: the request tab's lists and its orders grid as drawn.
constexpr int designLabWidth = 2415;
constexpr int designXrayWidth = 2415;
constexpr int designUltraWidth = 2475;
constexpr int designOrdersWidth = 4665;
constexpr int designOrdersHeight = 2835;
/// The frame of the common exams is this much narrower than the tab.
constexpr int frameMargin = 120;
/// Where "Other Departments" begins in the frame, and the gaps beside it.
constexpr int othersLeft = 7515;
constexpr int listGap = 60;

// Places of the exam grid (rows and columns of the tab's frame).
enum ExamColumn { colLab, colXray, colUltra, colOthers, colBeside, columnCount };
enum ExamRow { rowCaptions, rowLists, rowOrdersCaption, rowOrders, rowButtons };

/// What an item shows of itself: its name, before the blanks that push the
/// codes out of sight.
QString shownName(const QString &item)
{
    const qsizetype gap = item.indexOf(QStringLiteral("     "));
    return (gap < 0 ? item : item.left(gap)).trimmed();
}

/// Draws an item's name only: the codes stay in the item's text for the
/// forms that read them, never on the screen, whatever the list's width.
class ExamNameDelegate : public ui::CheckListDelegate
{
public:
    using ui::CheckListDelegate::CheckListDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        ui::CheckListDelegate::initStyleOption(option, index);
        option->text = shownName(option->text);
    }
};

/// The height that shows every item of a list whole, none of them cut by
/// its lower edge or behind its scroll bar.
int heightForEveryItem(const QListWidget &list)
{
    int rows = 0;
    for (int i = 0; i < list.count(); ++i)
        rows += list.sizeHintForRow(i);
    return rows + 2 * list.frameWidth();
}

/// The common lists of the tab: a light green sorted check list whose items
/// keep their fields at fixed character places. Only the names show, in
/// the desktop's font, which keeps them whole on a laptop's screen where a
/// fixed-pitch one would not: no horizontal scroll bar, and a name cut
/// where the window is too narrow, not shortened with an ellipsis.
ui::CheckListBox *examList(QWidget *page, const QString &name)
{
    auto *list = ui::make<ui::CheckListBox>(page, name);
    list->setSorted(true);
    list->setItemDelegate(new ExamNameDelegate(list));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(192, 255, 208));
    list->setPalette(palette);
    // The tab shares its width among the lists itself (FitListColumns):
    // what a list would like of its own plays no part.
    QSizePolicy policy = list->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    list->setSizePolicy(policy);
    return list;
}

/// The width a list needs to show its longest name whole: the check box
/// and the margins around it and the text, the frame, and the scroll bar
/// while the items are more than the list shows; `fallback` (pixels)
/// while the list is empty. Measuring every name shapes its text, which
/// cost a fifth of an opening when done at every resize and batch: the
/// widest name is measured again only when the names or the font changed.
int widthForNames(const ui::CheckListBox &list, int fallback, requestTab::NamesWidth &kept)
{
    if (list.count() == 0)
        return fallback;
    QStringList names;
    names.reserve(list.count());
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->text();
    const QFont font = list.font();
    const int dpi = list.logicalDpiX();
    if (names != kept.names || font != kept.font || dpi != kept.dpi) {
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString &name : std::as_const(names))
            widest = qMax(widest, metrics.horizontalAdvance(shownName(name)));
        kept = requestTab::NamesWidth{names, font, dpi, widest};
    }
    const QStyle *style = list.style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const int checkBox = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list) + 4 * margin;
    const bool scrolls = list.count() * list.sizeHintForRow(0) > list.viewport()->height();
    const int scrollBar = scrolls ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) : 0;
    return kept.widest + checkBox + scrollBar + 2 * list.frameWidth();
}

} // namespace

RequestTab::RequestTab(OrderBatch &orders, QWidget *parent) : QWidget(parent), Orders(orders)
{
    setObjectName(QStringLiteral("RequestTab"));
    // What the send relies on, asked again at its head under the rows' lock:
    // another computer may have sent the final order, moved the patient,
    // requested the same exam or spent the credit line since her checks.
    m_work.relyOn(m_send, [this] { return requestSend::reliedBySend(m_patient, Orders); });
    QWidget *page = this;
    fraCommonExams = ui::make<QGroupBox>(page, "fraCommonExams", "Common Diagnostic Exams");
    lstListLaboratory = examList(page, QStringLiteral("lstListLaboratory"));
    lstListXray = examList(page, QStringLiteral("lstListXray"));
    lstListUltra = examList(page, QStringLiteral("lstListUltra"));
    lstListOthers = examList(page, QStringLiteral("lstListOthers"));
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
    m_work.follow({.reread =
                       [this] {
                           if (RequestsChanged)
                               RequestsChanged();
                       },
                   .controls = {cmdSave},
                   .clear = [this] { StartNewBatch(); }});
    ui::connect(cmdDelete, &QPushButton::clicked, this, &RequestTab::cmdDelete_Click);
    ui::connect(mshflexOrders, &ui::FlexGrid::DblClick, this, &RequestTab::mshflexOrders_DblClick);
    ui::connect(mshflexOrders, &ui::FlexGrid::MouseMove, this, &RequestTab::mshflexOrders_MouseMove);
    requestTab::ConnectExamAdding(*this);
    requestTab::WatchOrdersWidth(*this);
    ui::connect(lstListOthers, &ui::CheckListBox::Click, this, &RequestTab::lstListOthers_Click);
    // The departments are listed after the tab is laid out: the list's
    // height follows them.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(lstListOthers->model(), signal, this, [this] { ArrangeLists(); });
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
    m_besideWanted = false;
    ArrangeLists();

    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->addWidget(fraCommonExams);
}

void RequestTab::PlaceOrders(bool beside, int roomBeside)
{
    Q_UNUSED(roomBeside);
    m_besideWanted = beside;
    ArrangeLists();
}

int RequestTab::RoomBesideLists(int tabWidth)
{
    const int frameWidth = ui::pixelsToTwipsX(tabWidth) - frameMargin;
    return frameWidth - (othersLeft + designXrayWidth + listGap) - listGap;
}

void RequestTab::FollowTabWidth(int tabWidth)
{
    const int room = RoomBesideLists(tabWidth);
    PlaceOrders(room > designOrdersWidth, room);
}

void RequestTab::ArrangeLists()
{
    QGridLayout *grid = m_exams;
    if (!grid)
        return;
    // Beside the lists only where it leaves them the room for their names.
    const ListWidths needed = NeededWidths();
    const bool beside = m_besideWanted
                        && needed.lab + needed.xray + needed.ultra + needed.others + needed.orders
                               <= roomForColumns(columnCount);
    QLabel *ordersCaption = lblInfo.value(14);
    // The widgets move only when the arrangement changes.
    if (!m_placed || beside != m_besideLists) {
        for (QWidget *moved : {static_cast<QWidget *>(lstListOthers), static_cast<QWidget *>(ordersCaption),
                               static_cast<QWidget *>(mshflexOrders)})
            grid->removeWidget(moved);
        grid->removeItem(m_totals);
        ui::unpin(mshflexOrders);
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
            // The orders grid keeps the design's height where the screen has
            // the room, and gives up to half of it where the departments
            // above would otherwise be cut (a laptop's 768 lines).
            const int ordersHeight = ui::twipsToPixelsY(designOrdersHeight);
            mshflexOrders->setMinimumHeight(ordersHeight / 2);
            mshflexOrders->setMaximumHeight(ordersHeight);
        }
        grid->setRowStretch(rowOrders, beside ? 0 : 1);
        m_placed = true;
        m_besideLists = beside;
    }
    // Every department shows whole: a click on one half hidden would only
    // scroll it into view.
    lstListOthers->setMinimumHeight(heightForEveryItem(*lstListOthers));
    FitListColumns();
}

RequestTab::ListWidths RequestTab::NeededWidths() const
{
    return {widthForNames(*lstListLaboratory, ui::twipsToPixelsX(designLabWidth), m_namesWidth[0]),
            widthForNames(*lstListXray, ui::twipsToPixelsX(designXrayWidth), m_namesWidth[1]),
            widthForNames(*lstListUltra, ui::twipsToPixelsX(designUltraWidth), m_namesWidth[2]),
            widthForNames(*lstListOthers, ui::twipsToPixelsX(designXrayWidth), m_namesWidth[3]),
            ui::twipsToPixelsX(designOrdersWidth)};
}

int RequestTab::roomForColumns(int columns) const
{
    const QMargins margins = m_exams->contentsMargins();
    return fraCommonExams->contentsRect().width() - margins.left() - margins.right()
           - m_exams->horizontalSpacing() * (columns - 1);
}

void RequestTab::FitListColumns()
{
    QGridLayout *grid = m_exams;
    if (!grid)
        return;
    const ListWidths needed = NeededWidths();
    const int room = roomForColumns(m_besideLists ? columnCount : columnCount - 1);
    const int lists = needed.lab + needed.xray + needed.ultra;
    // Each list the room its names need; the last column the rest, at
    // least what it needs itself. A window too narrow for all shares its
    // width in the same proportions.
    std::array<int, columnCount> widths{};
    if (m_besideLists)
        widths = {needed.lab, needed.xray, needed.ultra, needed.others,
                  qMax(needed.orders, room - lists - needed.others)};
    else
        // The grid under "Other Departments" sizes its own columns to
        // whatever width it gets.
        widths = {needed.lab, needed.xray, needed.ultra, qMax(needed.others, room - lists), 0};
    for (int col = 0; col < columnCount; ++col)
        grid->setColumnStretch(col, widths[std::size_t(col)]);
}

void RequestTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui::guard(QStringLiteral("RequestTab.ArrangeLists"), [this] { ArrangeLists(); });
}

void RequestTab::ApplyCashBasis(const patientNotices::CashBasis &open)
{
    const auto commonList = [](const std::optional<bool> &okey, ui::CheckListBox *list, QPushButton *search) {
        if (!okey)
            return;
        list->setEnabled(*okey);
        if (*okey)
            search->setEnabled(true);
    };
    commonList(open.laboratory, lstListLaboratory, cmdLabMore);
    commonList(open.xray, lstListXray, cmdXrayMore);
    commonList(open.ultrasound, lstListUltra, cmdUltraMore);
}
