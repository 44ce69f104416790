// The orders of the request tab: the exams picked for the patient and not
// yet sent, held in the workspace's batch and shown in its orders grid.
// Every way of picking an exam (the common lists, the department pickers,
// the department entry form) adds to the batch; nothing reaches the database
// before the requests are sent.

#include "requests/RequestTab.h"

#include "lookups/modStartLabProfiles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/OrderBatch.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "requests/modExamLists.h"
#include "startup/modAutoLock.h"
#include "startup/modStartSettings.h"

#include <QEvent>
#include <QLabel>

#include <functional>
#include <utility>

namespace {

/// The list named in an order's LIST column, where the order's exam was
/// ticked: the request tab's own lists, or the list of a department picker
/// while that picker is loaded (an unloaded picker has nothing to give
/// back to).
ui::CheckListBox *sourceList(const RequestTab &form, const QString &name)
{
    const std::pair<const char *, std::function<ui::CheckListBox *()>> lists[] = {
        {"lstListUltra", [&] { return form.lstListUltra; }},
        {"lstListXray", [&] { return form.lstListXray; }},
        {"lstListLaboratory", [&] { return form.lstListLaboratory; }},
        {"lstListAudio", [] { auto *f = ui::loadedForm<frmAudio>(); return f ? f->lstListAudio : nullptr; }},
        {"lstListCT", [] { auto *f = ui::loadedForm<frmCTfile>(); return f ? f->lstListCT : nullptr; }},
        {"lstListHS", [] { auto *f = ui::loadedForm<frmHeart>(); return f ? f->lstListHS : nullptr; }},
        {"lstListNuclear", [] { auto *f = ui::loadedForm<frmNuclear>(); return f ? f->lstListNuclear : nullptr; }},
        {"lstListPT", [] { auto *f = ui::loadedForm<frmPTFile>(); return f ? f->lstListPT : nullptr; }},
        {"lstListRTS", [] { auto *f = ui::loadedForm<frmRTfile>(); return f ? f->lstListRTS : nullptr; }},
        {"lstListNeuro", [] { auto *f = ui::loadedForm<frmNeuRoExams>(); return f ? f->lstListNeuro : nullptr; }},
    };
    for (const auto &[listName, list] : lists) {
        if (name == QLatin1String(listName))
            return list();
    }
    return nullptr;
}

/// Gives a list entry back unticked: removed and added again, so the sorted
/// list puts it at its place. The entry stands at the index the order kept
/// as long as the lists were not built again; after that it is looked for
/// by its text, and one that is no longer listed is left alone.
void giveBack(ui::CheckListBox &list, const QString &indexText, const QString &itemText)
{
    bool isNumber = false;
    int index = indexText.trimmed().toInt(&isNumber);
    if (!isNumber || index < 0 || index >= list.ListCount() || list.List(index) != itemText) {
        index = -1;
        for (int i = 0; i < list.ListCount() && index < 0; ++i) {
            if (list.List(i) == itemText)
                index = i;
        }
    }
    if (index < 0)
        return;
    modExamLists::GiveBack(list, index, itemText);
}

/// Sizes the columns again whenever the grid's width changes.
class OrdersWidthWatcher : public QObject
{
public:
    explicit OrdersWidthWatcher(RequestTab &form) : QObject(form.mshflexOrders), m_form(form)
    {
        form.mshflexOrders->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ui::guard(QStringLiteral("frmFinal.mshflexOrders_Resize"), [this] { requestTab::SizeOrderColumns(m_form); });
        return QObject::eventFilter(watched, event);
    }

private:
    RequestTab &m_form;
};

} // namespace

namespace requestTab {

void ResetOrders(RequestTab &form)
{
    ui::FlexGrid &grid = *form.mshflexOrders;
    grid.hide();
    grid.setRedraw(false);
    // The batch is emptied before the grid: showing it must not bring the
    // old orders back.
    const auto show = std::exchange(form.Orders.changed, nullptr);
    form.Orders.clear();
    form.Orders.changed = show;
    ordersGrid::reset(grid);
    SizeOrderColumns(form);
    grid.setRowHeightMin(grid.RowHeight(1));
    grid.setRedraw(true);
    grid.show();
}

} // namespace requestTab

void RequestTab::ForgetPatient()
{
    requestTab::ResetOrders(*this);
    requestTab::ResetProfileList(*this);
    CountRequests();
}

namespace requestTab {

void SizeOrderColumns(RequestTab &form)
{
    ordersGrid::sizeColumns(*form.mshflexOrders, modStart::IsShowAmount);
}

void WatchOrdersWidth(RequestTab &form)
{
    new OrdersWidthWatcher(form);
}

bool IsOrderInProfile(RequestTab &form)
{
    QStringList codes;
    for (const Order &order : form.Orders.orders())
        codes << order.Code;
    return modStart::IsOrderInProfile(*form.mshflexProfileList, codes);
}

void RemoveOrdersInProfile(RequestTab &form)
{
    const ui::FlexGrid &profiles = *form.mshflexProfileList;
    form.Orders.removeIf([&](const Order &order) {
        if (!modStart::IsCoveredByProfile(order.Code, profiles))
            return false;
        if (ui::CheckListBox *list = sourceList(form, order.List))
            giveBack(*list, order.ListIndex, order.ListEntry);
        return true;
    });
}

} // namespace requestTab

bool RequestTab::IsInOrders(const QString &deptCode) const
{
    return Orders.indexOf(deptCode, CurrentExamCode) >= 0;
}

void RequestTab::RemoveOrderRow(const QString &deptCode)
{
    // The department counts as well as the code: an x-ray exam may share its
    // code with a laboratory exam, and unticking one must not take the
    // other's order away.
    Orders.removeAt(Orders.indexOf(deptCode, CurrentExamCode));
}

void RequestTab::CountRequests()
{
    lblLabel8.value(36)->setText(QString::number(Orders.size()));
}

void RequestTab::cmdDelete_Click()
{
    mshflexOrders_DblClick();
    CountRequests();
}

void RequestTab::mshflexOrders_DblClick()
{
    const int index = mshflexOrders->Row() - 1;
    if (index < 0 || index >= Orders.size() || Orders.at(index).Code.isEmpty())
        return;
    const Order order = Orders.at(index);
    if (ui::MsgBox(QStringLiteral("This transaction will remove ") + order.Description.toUpper()
                       + QStringLiteral(" from the list. \r\n\r\nAre you sure you want to continue?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
        != ui::vbYes)
        return;

    if (ui::CheckListBox *list = sourceList(*this, order.List))
        giveBack(*list, order.ListIndex, order.ListEntry);
    // A laboratory profile takes its members out of the profile list with it.
    modStart::RemoveProfileExams(order.Code.trimmed(), *mshflexProfileList);
    Orders.removeAt(index);
    CountRequests();
}

void RequestTab::mshflexOrders_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    modStart::TouchAutoLock();
}
