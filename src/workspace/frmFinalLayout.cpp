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
#include "platform/ui/Layout.h"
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

// The design, in twips: the tab control as drawn.
constexpr int designTabWidth = 12495;
constexpr int designTabHeight = 9015;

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

/// What the layout keeps of the window: the spare space that takes what the
/// designed size leaves when the setting is off. It also hands the window's
/// resizes to Form_Resize.
class ScreenLayout : public QObject
{
public:
    explicit ScreenLayout(frmFinal &form) : QObject(&form), m_form(form)
    {
        setObjectName(QStringLiteral("ScreenLayout"));
        form.installEventFilter(this);
    }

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

} // namespace

bool frmFinal::OrdersBesideLists() const
{
    return requestTab->OrdersBesideLists();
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
        if (requestTab->OrdersBesideLists())
            requestTab->PlaceOrders(false, RequestTab::RoomBesideLists(tabSSTab1->width()));
    } else {
        ui::unpin(tabSSTab1);
    }
}

void frmFinal::Form_Resize()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    requestTab->FollowTabWidth(tabSSTab1->width());

    if (blnResizedOnce) {
        switch (tabSSTab1->Tab()) {
        case TabActivity:
            activityTab->LayoutActivityTab();
            break;
        case TabProfile:
            profileTab->LayoutProfileTab(qint16(profileTab->tabPatientProfile->Tab()));
            break;
        case TabSchedule:
            scheduleTab->LayoutScheduleTab();
            break;
        default:
            break;
        }
    }
    blnResizedOnce = true;
}
