// Adding exams from the common laboratory, x-ray and ultrasound lists of the
// request tab, and the department entry buttons under them. A tick runs the
// department gate, then the exam's own checks (pending, processed today,
// already ordered, laboratory profiles), the request details and the price,
// and the exam becomes an order; an untick removes the order. Nothing is
// written to the database before the requests are sent.
//
// An exam that does not become an order is given back to its list unticked,
// whatever stopped it, so that a ticked entry always stands for an order
// (the cash-basis exams of the hospitals that restrict per exam excepted:
// those show unticked although ordered, so that the next tick meets the
// cash-basis box again).

#include "requests/RequestTab.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartLabProfiles.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/DepartmentGate.h"
#include "requests/ExamPricing.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "requests/modExamLists.h"
#include "startup/modAutoLock.h"
#include "startup/modStartDialogs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

using departmentGate::Outcome;
using departmentGate::Step;

/// What differs between the three common lists.
struct CommonList
{
    const char *deptCode;
    const char *listName;
    ui::CheckListBox *RequestTab::*list;
    /// Where the exam code stands in an item: the laboratory's items carry
    /// the section before it.
    int codeFirst;
    int codeLast;
};

const CommonList kLaboratory{"LB", "lstListLaboratory", &RequestTab::lstListLaboratory, 56, 59};
const CommonList kXray{"XR", "lstListXray", &RequestTab::lstListXray, 54, 57};
const CommonList kUltrasound{"US", "lstListUltra", &RequestTab::lstListUltra, 54, 57};

bool isLaboratory(const CommonList &common)
{
    return QLatin1String(common.deptCode) == QLatin1String("LB");
}

/// Gives the clicked entry back unticked: removed and added again, so that
/// the sorted list puts it at its place. An unticked entry is left alone.
void giveBack(ui::CheckListBox &list, int index, const QString &itemText)
{
    if (index < 0 || index >= list.ListCount() || !list.Selected(index))
        return;
    modExamLists::GiveBack(list, index, itemText);
}

/// The request details of the exam, asked in the remarks dialog; none when
/// the nurse left it without Enter.
std::optional<frmRemarks::Answer> askRequestDetails(const CommonList &common, const QString &item,
                                                    const PatientInWork &patient)
{
    frmRemarks::Question question{.patient = patient, .deptId = QLatin1String(common.deptCode)};
    if (isLaboratory(common))
        question.examId = ui::CheckListBox::field(item, common.codeFirst, common.codeLast).trimmed();
    else
        question.specimenChoice = false; // only a laboratory exam has a specimen to choose
    return frmRemarks::ask(question);
}

using lookups::flagText;

/// Adds the exam's order from the item, the request details and the price.
void writeOrder(RequestTab &form, const CommonList &common, const QString &item, int index,
                const frmRemarks::Answer &details, const QString &amount)
{
    using namespace modStart;
    const bool laboratory = isLaboratory(common);
    Order order;
    order.Department = ui::CheckListBox::field(item, 51, 52).trimmed();
    order.Code = ui::CheckListBox::field(item, common.codeFirst, common.codeLast).trimmed();
    order.Description = ui::CheckListBox::field(item, 1, 45).trimmed();
    order.Quantity = QStringLiteral("1");
    order.Amount = amount;
    order.Section = laboratory ? ui::CheckListBox::field(item, 53, 55).trimmed() : QString();
    order.Stat = details.stat;
    order.Remarks = details.remarks;
    order.List = QLatin1String(common.listName);
    order.ListEntry = item;
    order.ListIndex = QString::number(index);
    order.Specimen = details.specimen;
    order.Transplant = details.transplant;
    order.Dialysis = details.dialysis;
    order.MorningPickUp = flagText(details.morningPickUp);
    // The portable machine is the x-ray's and ultrasound's; a previous
    // sample to include, the laboratory's.
    if (!laboratory)
        order.Portable = flagText(details.portable);
    order.Reason = details.reason;
    order.RequestingDoctor = details.requestingDoctor;
    order.OnCallDoctor = details.onCallDoctor;
    if (laboratory)
        order.ToInclude = flagText(details.toInclude);
    form.Orders.add(order);
}

/// The click of a common list, after the list has toggled the entry.
void clickCommonList(RequestTab &form, const CommonList &common)
{
    ui::CheckListBox &list = *(form.*common.list);
    const QString deptCode = QLatin1String(common.deptCode);
    const bool laboratory = isLaboratory(common);
    form.CurrentExamCode.clear();
    const int index = list.ListIndex();
    if (index < 0)
        return;
    const QString item = list.List(index);
    const bool ticked = list.Selected(index);
    const PatientInWork &patient = form.patient();
    const departmentGate::Department department = departmentGate::CommonListDepartment(deptCode);

    // An untick that the prerequisites refuse ends silently; the order
    // stays.
    const departmentGate::Result gate =
        departmentGate::Run(department, patient,
                            {Step::Right, Step::AccountClosed, Step::Cleared, Step::DischargeNotice,
                             Step::ListPrerequisites},
                            ticked);
    if (gate.outcome != Outcome::Passed) {
        giveBack(list, index, item);
        return;
    }

    form.CurrentItemText = item;
    form.CurrentExamCode = item.right(4).trimmed();
    const QString examCode = ui::CheckListBox::field(item, common.codeFirst, common.codeLast).trimmed();

    bool restrictedPerExam = false;
    if (departmentGate::Run(department, patient, {Step::CashBasis}).outcome == Outcome::CashBasis) {
        if (!departmentGate::RestrictsPerExam()) {
            giveBack(list, index, item);
            form.CountRequests();
            return;
        }
        restrictedPerExam = true;
    }

    if (!ticked) {
        if (laboratory)
            modStart::RemoveProfileExams(form.CurrentExamCode, *form.mshflexProfileList);
        form.RemoveOrderRow(deptCode);
        form.CountRequests();
        return;
    }

    const bool inOrders = form.IsInOrders(deptCode);
    if (modStart::CheckExamPending(patient.IdNum, form.CurrentExamCode, deptCode)
        || modStart::CheckExamPostedToday(patient.IdNum, form.CurrentExamCode, deptCode)) {
        giveBack(list, index, item);
        return;
    }
    if (restrictedPerExam && departmentGate::IsRestrictedForCashBasis(deptCode, form.CurrentExamCode)) {
        giveBack(list, index, item);
        return;
    }
    if (inOrders) {
        ui::MsgBox(QStringLiteral("Examination is already in the Orders List."), ui::vbExclamation,
                   QStringLiteral("Notification"));
        giveBack(list, index, item);
        form.CountRequests();
        return;
    }

    // A profile takes the place of the orders of its members; a member of a
    // profile already ordered is no order of its own. The members' orders
    // go only once the profile itself is ordered.
    bool replacesMembers = false;
    if (laboratory) {
        if (modStart::LoadProfileExams(form.CurrentExamCode, *form.mshflexProfileList)) {
            replacesMembers = requestTab::IsOrderInProfile(form);
        } else if (modStart::IsExamInProfile(form.CurrentExamCode, *form.mshflexProfileList)) {
            giveBack(list, index, item);
            return;
        }
    }
    // A profile that does not become an order leaves no members behind.
    const auto dropProfile = [&] {
        if (laboratory)
            modStart::RemoveProfileExams(form.CurrentExamCode, *form.mshflexProfileList);
    };

    const auto details = askRequestDetails(common, item, patient);
    if (!details) {
        dropProfile();
        giveBack(list, index, item);
        return;
    }
    const QString amount = examPricing::GetExamAmount(deptCode, examCode, patient.IdNum);
    if (!laboratory && examPricing::IsZeroAmount(amount)) {
        ui::MsgBox(QStringLiteral("Cannot charge examination with Zero(0) amount."), ui::vbExclamation,
                   QStringLiteral("Notification"));
        giveBack(list, index, item);
        return;
    }
    if (replacesMembers)
        requestTab::RemoveOrdersInProfile(form);
    writeOrder(form, common, item, index, *details, amount);
    if (restrictedPerExam)
        giveBack(list, index, item);
    form.CountRequests();
}

/// The department entry form, opened for the button's department.
void openEntryForm(RequestTab &form, const QString &deptCode, const QString &caption)
{
    modStart::RequestDeptCode = deptCode;
    frmRequest &entry = ui::form<frmRequest>();
    entry.Patient = form.patient();
    entry.Orders = &form.Orders;
    entry.WorkspaceProfileList = form.mshflexProfileList;
    entry.setWindowTitle(caption);
    entry.txtDept->setText(deptCode);
    entry.Department = deptCode;
    ui::showModal(entry);
}

/// A department entry button: the gate in the button's order, then the
/// entry form; for a cash-basis account the supervisor may approve STAT
/// requests, and the hospitals that restrict per exam open the form (which
/// refuses the restricted exams itself).
void clickEntryButton(RequestTab &form, const QString &deptCode, const QString &caption)
{
    using namespace modStart;
    const bool laboratory = deptCode == QLatin1String("LB");
    const PatientInWork &patient = form.patient();
    // The laboratory asks for the chart before the discharge notice.
    const departmentGate::Result gate =
        laboratory ? departmentGate::Run(departmentGate::EntryButtonDepartment(deptCode), patient,
                                         {Step::Right, Step::AccountClosed, Step::Cleared, Step::Prerequisites,
                                          Step::DischargeNotice, Step::CashBasis})
                   : departmentGate::Run(departmentGate::EntryButtonDepartment(deptCode), patient,
                                         {Step::Right, Step::AccountClosed, Step::Cleared, Step::DischargeNotice,
                                          Step::Prerequisites, Step::CashBasis});
    if (gate.outcome == Outcome::Refused)
        return;
    if (gate.outcome == Outcome::Passed) {
        openEntryForm(form, deptCode, caption);
        if (laboratory)
            CashBasisBypass.reset();
        return;
    }

    const bool perExam = departmentGate::RestrictsPerExam();
    if (perExam && !laboratory)
        openEntryForm(form, deptCode, caption);
    if (departmentGate::ApproveCashBasisBypass()) {
        openEntryForm(form, deptCode, caption);
        CashBasisBypass.reset();
    } else if (perExam && laboratory) {
        openEntryForm(form, deptCode, caption);
    }
    CashBasisBypass.reset();
}

/// Keeps the idle lock awake while the pointer moves over a common list.
class ListMouseWatcher : public QObject
{
public:
    ListMouseWatcher(ui::CheckListBox *list, std::function<void()> moved) : QObject(list), m_moved(std::move(moved))
    {
        list->setMouseTracking(true);
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            ui::guard(QStringLiteral("frmFinal.lstList_MouseMove"), m_moved);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_moved;
};

} // namespace

namespace requestTab {

void ConnectExamAdding(RequestTab &form)
{
    ui::connect(form.lstListLaboratory, &ui::CheckListBox::Click, &form, &RequestTab::lstListLaboratory_Click);
    ui::connect(form.lstListXray, &ui::CheckListBox::Click, &form, &RequestTab::lstListXray_Click);
    ui::connect(form.lstListUltra, &ui::CheckListBox::Click, &form, &RequestTab::lstListUltra_Click);
    ui::connect(form.cmdLabMore, &QPushButton::clicked, &form, &RequestTab::cmdLabMore_Click);
    ui::connect(form.cmdUltraMore, &QPushButton::clicked, &form, &RequestTab::cmdUltraMore_Click);
    ui::connect(form.cmdXrayMore, &QPushButton::clicked, &form, &RequestTab::cmdXrayMore_Click);
    new ListMouseWatcher(form.lstListLaboratory, [&form] { form.lstListLaboratory_MouseMove(0, 0, 0, 0); });
    new ListMouseWatcher(form.lstListXray, [&form] { form.lstListXray_MouseMove(0, 0, 0, 0); });
    new ListMouseWatcher(form.lstListUltra, [&form] { form.lstListUltra_MouseMove(0, 0, 0, 0); });
}

} // namespace requestTab

void RequestTab::lstListLaboratory_Click()
{
    clickCommonList(*this, kLaboratory);
}

void RequestTab::lstListXray_Click()
{
    clickCommonList(*this, kXray);
}

void RequestTab::lstListUltra_Click()
{
    clickCommonList(*this, kUltrasound);
}

void RequestTab::lstListLaboratory_MouseMove(int, int, int, int)
{
    modStart::TouchAutoLock();
}

void RequestTab::lstListXray_MouseMove(int, int, int, int)
{
    modStart::TouchAutoLock();
}

void RequestTab::lstListUltra_MouseMove(int, int, int, int)
{
    modStart::TouchAutoLock();
}

void RequestTab::cmdLabMore_Click()
{
    clickEntryButton(*this, QStringLiteral("LB"), QStringLiteral("Laboratory Request Entry"));
}

void RequestTab::cmdUltraMore_Click()
{
    clickEntryButton(*this, QStringLiteral("US"), QStringLiteral("Ultrasound Request Entry"));
}

void RequestTab::cmdXrayMore_Click()
{
    clickEntryButton(*this, QStringLiteral("XR"), QStringLiteral("Xray Request Entry"));
}
