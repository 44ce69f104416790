// The workspace's layout at the screen's size. The workspace was drawn for
// one screen size; hospitals whose screens differ switch on the hospital
// setting NurseResolutionAutoResize, and the window's contents then follow
// the window: the tabs take what the patient header, the side menu and the
// status bar leave, the request tab's lists and orders grid stretch with
// them, and the orders grid moves beside the exam lists once the tab is wide
// enough to hold it there. With the setting off the tabs keep the size they
// were drawn at, whatever the window's size.

#include "workspace/frmFinal.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartSettings.h"
#include "workspace/ctrMenu.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// The design, in twips: the tab control, the request tab's lists and its
// orders grid as drawn.
constexpr int designTabWidth = 12495;
constexpr int designTabHeight = 9015;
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

// Places of the exam grid (rows and columns of the request tab's frame).
enum Column { colLab, colXray, colUltra, colOthers, colBeside, columnCount };
enum Row { rowCaptions, rowLists, rowOrdersCaption, rowOrders, rowButtons };

/// The box layout that holds `item` (a widget or a layout) directly, found
/// from `root` down.
QBoxLayout *boxHolding(QLayout *root, const QObject *item)
{
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem *entry = root->itemAt(i);
        if (entry->widget() == item || entry->layout() == item)
            return qobject_cast<QBoxLayout *>(root);
        if (QBoxLayout *found = boxHolding(entry->layout(), item))
            return found;
    }
    return nullptr;
}

/// What the layout keeps of the window: the request tab's grid, and the
/// spare space that takes what the designed size leaves when the setting is
/// off. It also hands the window's resizes to Form_Resize.
class ScreenLayout : public QObject
{
public:
    explicit ScreenLayout(frmFinal &form) : QObject(&form), m_form(form)
    {
        setObjectName(QStringLiteral("ScreenLayout"));
        form.installEventFilter(this);
    }

    QGridLayout *exams = nullptr;
    QHBoxLayout *totals = nullptr;
    bool besideLists = false;
    /// The orders grid has been given its place once.
    bool placed = false;

    /// Adds the spare space beside and under the tabs (once).
    void addSpareSpace()
    {
        if (m_spareWidth)
            return;
        // The header, tabs and side menu sit in the window's scrolling
        // frame; the status bar below it has no part in the spare space.
        const auto *content = m_form.findChild<QWidget *>(QStringLiteral("fraWorkspace"));
        QLayout *root = content ? content->layout() : m_form.layout();
        m_leftColumn = boxHolding(root, m_form.tabSSTab1);
        m_windowRow = m_leftColumn ? boxHolding(root, m_leftColumn) : nullptr;
        if (!m_leftColumn || !m_windowRow)
            return;
        m_leftColumnStretch = m_windowRow->stretch(m_windowRow->indexOf(m_leftColumn));
        m_spareWidth = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
        m_windowRow->addItem(m_spareWidth);
        m_spareHeight = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
        m_leftColumn->addItem(m_spareHeight);
    }

    /// The spare space takes what the window gives beyond the design (the
    /// setting off) or nothing (on).
    void useSpareSpace(bool designed)
    {
        if (!m_spareWidth)
            return;
        m_windowRow->setStretch(m_windowRow->indexOf(m_leftColumn), designed ? 0 : m_leftColumnStretch);
        m_windowRow->setStretch(m_windowRow->indexOf(m_spareWidth), designed ? 1 : 0);
        m_leftColumn->setStretch(m_leftColumn->indexOf(m_spareHeight), designed ? 1 : 0);
        m_spareWidth->changeSize(0, 0, designed ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_spareHeight->changeSize(0, 0, QSizePolicy::Minimum, designed ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        m_windowRow->invalidate();
        m_leftColumn->invalidate();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_form && event->type() == QEvent::Resize)
            ui::guard(QStringLiteral("frmFinal.Form_Resize"), [this] { m_form.Form_Resize(); });
        return false;
    }

private:
    frmFinal &m_form;
    QBoxLayout *m_leftColumn = nullptr;
    QBoxLayout *m_windowRow = nullptr;
    QSpacerItem *m_spareWidth = nullptr;
    QSpacerItem *m_spareHeight = nullptr;
    int m_leftColumnStretch = 0;
};

ScreenLayout &screenLayout(frmFinal &form)
{
    if (auto *kept = form.findChild<ScreenLayout *>(QStringLiteral("ScreenLayout"), Qt::FindDirectChildrenOnly))
        return *kept;
    return *new ScreenLayout(form);
}

void unpin(QWidget *widget)
{
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

/// The width, in twips, that the frame of the common exams leaves right of
/// "Other Departments" narrowed to the x-ray list's width.
int roomBesideLists(const frmFinal &form)
{
    const int frameWidth = ui::pixelsToTwipsX(form.tabSSTab1->width()) - frameMargin;
    return frameWidth - (othersLeft + designXrayWidth + listGap) - listGap;
}

/// Puts the orders grid, its caption and the totals under "Other
/// Departments" (the design) or beside the four lists; the widgets move only
/// when the arrangement changes.
void placeOrders(frmFinal &form, ScreenLayout &kept, bool beside)
{
    QGridLayout *grid = kept.exams;
    if (!grid)
        return;
    QLabel *ordersCaption = form.lblInfo.value(14);
    if (!kept.placed || beside != kept.besideLists) {
        for (QWidget *moved : {static_cast<QWidget *>(form.lstListOthers), static_cast<QWidget *>(ordersCaption),
                               static_cast<QWidget *>(form.mshflexOrders)})
            grid->removeWidget(moved);
        grid->removeItem(kept.totals);
        unpin(form.mshflexOrders);
        if (beside) {
            grid->addWidget(form.lstListOthers, rowLists, colOthers, 3, 1);
            grid->addWidget(ordersCaption, rowCaptions, colBeside);
            grid->addWidget(form.mshflexOrders, rowLists, colBeside, 3, 1);
            grid->addLayout(kept.totals, rowButtons, colBeside);
        } else {
            grid->addWidget(form.lstListOthers, rowLists, colOthers);
            grid->addWidget(ordersCaption, rowOrdersCaption, colOthers);
            grid->addWidget(form.mshflexOrders, rowOrders, colOthers);
            grid->addLayout(kept.totals, rowButtons, colOthers);
            form.mshflexOrders->setFixedHeight(ui::twipsToPixelsY(designOrdersHeight));
        }
        kept.placed = true;
        kept.besideLists = beside;
    }
    if (beside) {
        // The four lists are equally wide; the grid takes the rest.
        const int stretches[] = {designXrayWidth, designXrayWidth, designXrayWidth, designXrayWidth,
                                 roomBesideLists(form)};
        for (int col = 0; col < columnCount; ++col)
            grid->setColumnStretch(col, stretches[col]);
    } else {
        const int stretches[] = {designLabWidth, designXrayWidth, designUltraWidth, designOrdersWidth, 0};
        for (int col = 0; col < columnCount; ++col)
            grid->setColumnStretch(col, stretches[col]);
    }
}


/// The box layout under `layout` that holds `widget` itself.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *found = boxHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void frmFinal::LayoutRequestsPage(QWidget *page)
{
    ScreenLayout &kept = screenLayout(*this);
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
    kept.totals = new QHBoxLayout;
    kept.totals->addWidget(lblLabel8.value(33));
    kept.totals->addWidget(lblLabel8.value(36));
    kept.totals->addStretch(1);
    kept.totals->addWidget(cmdSave);
    kept.totals->addWidget(cmdDelete);
    grid->setRowStretch(rowLists, 1);
    kept.exams = grid;
    placeOrders(*this, kept, false);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(fraCommonExams);
}

bool frmFinal::OrdersBesideLists() const
{
    auto *kept = findChild<ScreenLayout *>(QStringLiteral("ScreenLayout"), Qt::FindDirectChildrenOnly);
    return kept && kept->besideLists;
}

void frmFinal::ApplyResolutionSetting()
{
    ScreenLayout &kept = screenLayout(*this);
    kept.addSpareSpace();
    const bool designed = !modStart::NurseResolutionAutoResize;
    kept.useSpareSpace(designed);
    if (designed) {
        // The tabs as drawn, and the orders grid in its place under "Other
        // Departments".
        tabSSTab1->setFixedSize(ui::twipsToPixelsX(designTabWidth), ui::twipsToPixelsY(designTabHeight));
        if (kept.besideLists)
            placeOrders(*this, kept, false);
    } else {
        unpin(tabSSTab1);
    }
}

void frmFinal::Form_Resize()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    ScreenLayout &kept = screenLayout(*this);
    // The grid goes beside the lists when the frame holds it there at its
    // designed width; at exactly that width it stays under them.
    placeOrders(*this, kept, roomBesideLists(*this) > designOrdersWidth);

    if (blnResizedOnce) {
        switch (tabSSTab1->Tab()) {
        case TabActivity:
            LayoutActivityTab();
            break;
        case TabProfile:
            LayoutProfileTab(qint16(tabPatientProfile->Tab()));
            break;
        case TabSchedule:
            LayoutScheduleTab();
            break;
        default:
            break;
        }
    }
    blnResizedOnce = true;
}

void frmFinal::LayoutActivityTab()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    // Two columns of equal width: the processed and cancelled requests on
    // the left, the pending requests and the station's reports on the right.
    auto *grid = qobject_cast<QGridLayout *>(mshflexProcessed.value(0)->parentWidget()->layout());
    if (!grid)
        return;
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void frmFinal::LayoutProfileTab(qint16 page)
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    // Only the admitting information and the course in the ward stretch with
    // the tab; the page is shown as it is laid out.
    if (page != 0 && page != 2)
        return;
    tabPatientProfile->setTab(page);
}

void frmFinal::LayoutScheduleTab()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    // The day view takes the tab's width and height; the request panel
    // beside it ends level with it instead of keeping its drawn height.
    QBoxLayout *column = boxHolding(fraSchedule->parentWidget()->layout(), fraSchedule);
    if (!column)
        return;
    const int panel = column->indexOf(fraSchedule);
    for (int i = 0; i < column->count(); ++i)
        column->setStretch(i, i == panel ? 1 : 0);
    if (QLayoutItem *below = column->itemAt(panel + 1); below && below->spacerItem())
        below->spacerItem()->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->invalidate();
}
