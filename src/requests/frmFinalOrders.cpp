// The orders grid of the request tab: the exams picked for the patient and
// not yet sent. Every way of picking an exam (the common lists, the
// department pickers, the department entry form) writes its row by the rules
// here; nothing reaches the database before the requests are sent.

#include "workspace/frmFinal.h"

#include "lookups/modStartLabProfiles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/RequestTab.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNeuRoExams.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "startup/modAutoLock.h"
#include "startup/modStartSettings.h"

#include <QEvent>
#include <QLabel>

#include <functional>

namespace {

// Columns of the orders grid.
constexpr int kDept = 1;
constexpr int kCode = 2;
constexpr int kDescription = 3;
constexpr int kList = 9;
constexpr int kItemText = 10;
constexpr int kItemIndex = 11;
constexpr int kColumns = 22;

const QString kOrdersFormat = QStringLiteral(
    " |<DEPT|<CODE|<DESCRIPTION                                      |QTY|<AMOUNT|<SECTION|STAT|<REMARKS"
    "|LIST|STRING|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");

/// A grid whose only data row is blank holds no orders.
bool onlyRow(const ui::FlexGrid &grid)
{
    return grid.Rows() == 2;
}

/// Blanks every cell of the only data row: no value of the order it held
/// may stay behind for the next order written into it.
void blankOnlyRow(ui::FlexGrid &grid)
{
    grid.blankRow(1);
}

/// The list named in an order's LIST column, where the order's exam was
/// ticked: the request tab's own lists, or the list of a department picker
/// while that picker is loaded (an unloaded picker has nothing to give
/// back to).
ui::CheckListBox *sourceList(const frmFinal &form, const QString &name)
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
    list.RemoveItem(index);
    list.AddItem(itemText);
    list.update();
}

/// Sizes the columns again whenever the grid's width changes.
class OrdersWidthWatcher : public QObject
{
public:
    explicit OrdersWidthWatcher(frmFinal &form) : QObject(form.mshflexOrders), m_form(form)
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
    frmFinal &m_form;
};

} // namespace

namespace requestTab {

void ResetOrders(frmFinal &form)
{
    ui::FlexGrid &grid = *form.mshflexOrders;
    grid.hide();
    grid.Clear();
    grid.setRedraw(false);
    grid.setRows(2);
    grid.setCols(kColumns);
    grid.setFormatString(kOrdersFormat);
    SizeOrderColumns(form);
    grid.setRowHeightMin(grid.RowHeight(1));
    grid.setRedraw(true);
    grid.show();
}

void SizeOrderColumns(frmFinal &form)
{
    // The visible columns share the grid's width; DESCRIPTION and REMARKS
    // get the room of their text. The bookkeeping columns are hidden, and
    // AMOUNT shows where the hospital shows prices.
    ui::FlexGrid &grid = *form.mshflexOrders;
    const double width = ui::pixelsToTwipsX(grid.width());
    const int share = qRound(width / 13) + 500;
    grid.setColWidth(0, 1);
    for (int col : {1, 2, 4, 6, 7})
        grid.setColWidth(col, share);
    grid.setColWidth(3, grid.ColWidth(0) + 4000);
    grid.setColWidth(5, modStart::IsShowAmount ? share : 0);
    grid.setColWidth(8, qRound(width / 13) + 3000);
    for (int col = 9; col < kColumns; ++col)
        grid.setColWidth(col, 0);
}

void WatchOrdersWidth(frmFinal &form)
{
    new OrdersWidthWatcher(form);
}

} // namespace requestTab

int frmFinal::NewOrderRow()
{
    ui::FlexGrid &grid = *mshflexOrders;
    if (grid.TextMatrix(1, kDept).isEmpty()) {
        blankOnlyRow(grid);
        return 1;
    }
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

bool frmFinal::IsInOrders(const QString &deptCode) const
{
    const ui::FlexGrid &grid = *mshflexOrders;
    const QString code = CurrentExamCode.trimmed();
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, kDept).trimmed() == deptCode && grid.TextMatrix(row, kCode).trimmed() == code)
            return true;
    }
    return false;
}

void frmFinal::RemoveOrderRow(const QString &deptCode)
{
    // The department counts as well as the code: an x-ray exam may share its
    // code with a laboratory exam, and unticking one must not take the
    // other's order away.
    ui::FlexGrid &grid = *mshflexOrders;
    const QString code = CurrentExamCode.trimmed();
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, kDept).trimmed() != deptCode || grid.TextMatrix(row, kCode).trimmed() != code)
            continue;
        if (onlyRow(grid))
            blankOnlyRow(grid);
        else
            grid.RemoveItem(row);
        return;
    }
}

void frmFinal::CountRequests()
{
    const ui::FlexGrid &grid = *mshflexOrders;
    const bool empty = grid.TextMatrix(1, kCode).isEmpty() && onlyRow(grid);
    lblLabel8.value(36)->setText(empty ? QStringLiteral("0") : QString::number(grid.Rows() - 1));
}

void frmFinal::cmdDelete_Click()
{
    mshflexOrders_DblClick();
    CountRequests();
}

void frmFinal::mshflexOrders_DblClick()
{
    ui::FlexGrid &grid = *mshflexOrders;
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows() || grid.TextMatrix(row, kCode).isEmpty())
        return;
    if (ui::MsgBox(QStringLiteral("This transaction will remove ") + grid.TextMatrix(row, kDescription).toUpper()
                       + QStringLiteral(" from the list. \r\n\r\nAre you sure you want to continue?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation"))
        != ui::vbYes)
        return;

    if (ui::CheckListBox *list = sourceList(*this, grid.TextMatrix(row, kList)))
        giveBack(*list, grid.TextMatrix(row, kItemIndex), grid.TextMatrix(row, kItemText));
    // A laboratory profile takes its members out of the profile list with it.
    modStart::RemoveProfileExams(grid.TextMatrix(row, kCode).trimmed(), *mshflexProfileList);
    if (onlyRow(grid))
        blankOnlyRow(grid);
    else
        grid.RemoveItem(row);
    CountRequests();
}

void frmFinal::mshflexOrders_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    modStart::TouchAutoLock();
}
