/*
 * Turns clicks on a department's exam list into orders in a shared batch, and takes them out
 * again. One row of a constant table, picked by form name at construction, sets the checks and the
 * pricing for the picker. A click first stores the line's whole text, since the duplicate test,
 * the removal and the untick all work from that text. A tick then passes the pending,
 * posted-today, cash-basis and duplicate checks before the details are asked, the price is looked
 * up and the order is added. The batch, the department list and the count callback may each be
 * unset, and their steps are then skipped.
 */
#include "requests/ExamPicker.h"

#include "components/clsPatientSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/OrderBatch.h"
#include "requests/frmRemarks.h"
#include "requests/modExamLists.h"
#include "startup/clsParameters.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

/// How one picker checks and prices its exams. Tables and columns are fixed
/// here, never taken from input.
struct PickerRules
{
    // The key the constructor looks for. The comparison is exact, case included, so "frmPTFile"
    // and "frmCTfile" must be written just so.
    const char *formName;
    const char *deptCode;
    const char *exitName;
    /// The admission's cash-basis flag and the catalogue that marks the
    /// exams a cash-basis account may still have (none: never restricted).
    bool (clsAdmission::*cashFlag)() const;
    // The table and its exam column, null together with cashFlag and read only once that flag has
    // been tested. They go into the SQL text as names, because a bound parameter can carry only a
    // value.
    const char *catalogue;
    const char *key;
    /// How the patient's rate letter is asked: with the open patient's
    /// class, or always as an in-patient.
    bool inPatientRate;
    /// The catalogue's rate-F column for special patients (none: the station
    /// price for every patient).
    const char *rateFTable;
    // Serves both as the column selected and as the one filtered on; null whenever rateFTable is
    // null.
    const char *rateFKey;
    /// Audiometry charges nothing here.
    bool priced;
};

namespace {

// The rows are filled by position, so a field added to or moved in PickerRules must be followed in
// every row. Pickers keep a pointer to their row, which stays valid because the table lives as
// long as the program.
const PickerRules kPickers[] = {
    {"frmCTfile", "CT", "cmdCTexit", &clsAdmission::OkeyCT, "Build_File..TbCoCTExam", "CTExamID", true,
     "Build_FIle..tbCoCTExam", "CtExamID", true},
    {"frmHeart", "HS", "cmdHSexit", &clsAdmission::OkeyHS, "Build_File..TbCoHSExam", "HSExamID", false,
     "Build_FIle..tbCoHSExam", "HSExamID", true},
    {"frmNuclear", "NU", "cmdNUexit", nullptr, nullptr, nullptr, false, "Build_FIle..tbCoNucExam", "NucExamID", true},
    {"frmPTFile", "PT", "cmdPTExit", &clsAdmission::OkeyPT, "Build_File..TbCoPTExam", "PTExamID", false,
     "Build_FIle..tbCoPTExam", "PTExamID", true},
    {"frmRTfile", "PA", "cmdRTExit", &clsAdmission::OkeyRTS, "Build_File..TbCoRTSExam", "RTSExamID", true,
     "Build_FIle..tbCoRTSExam", "RTSExamID", true},
    {"frmAudio", "AU", "cmdAUexit", nullptr, nullptr, nullptr, false, nullptr, nullptr, false},
    {"frmNeuRoExams", "NE", "cmdNEexit", nullptr, nullptr, nullptr, false, nullptr, nullptr, true},
};

using lookups::flagText;

/// The exam code of a line: characters 54 to 57, trimmed (the request
/// tab's lists may align it otherwise; the line itself is left as it is).
QString examCodeOf(const QString &line)
{
    // Positions count from 0, so 53 is the 54th character. A line of 53 characters or fewer gives
    // an empty code.
    return line.mid(53, 4).trimmed();
}

} // namespace

ExamPicker::ExamPicker(const QString &formName, const QString &caption, const QString &listName,
                       const QString &boxName, QWidget *parent)
    : ui::Form(parent)
{
    for (const PickerRules &rules : kPickers) {
        if (formName == QLatin1String(rules.formName))
            m_rules = &rules;
    }
    // The form name has to be one of the table's: from here on m_rules is used without a test for
    // null.
    Q_ASSERT(m_rules);
    setObjectName(formName);
    setWindowTitle(caption);
    // No close box: "&Close" closes the picker.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_departmentBox = ui::make<QLineEdit>(this, boxName);
    m_departmentBox->setReadOnly(true);
    m_list = ui::make<ui::CheckListBox>(this, listName);
    m_list->setSorted(true);
    m_list->setFixedPitch(true);
    // Room for sixty characters, more than the 57 that reach to the end of the exam code.
    m_list->setMinimumSize(m_list->fontMetrics().horizontalAdvance(QString(60, u'W')), 320);
    m_exit = ui::make<QPushButton>(this, QLatin1String(m_rules->exitName), QStringLiteral("&Close"));
    setCancelButton(m_exit);
    using namespace ui::layout;
    Column { m_departmentBox, grow(m_list), Row { st, m_exit } }.attachTo(this);

    ui::connect(m_list, &ui::CheckListBox::Click, this, &ExamPicker::List_Click);
    ui::connect(m_exit, &QPushButton::clicked, this, &ExamPicker::Exit_Click);
}

QString ExamPicker::DepartmentCode() const
{
    return QLatin1String(m_rules->deptCode);
}

// Compares the whole line, not the exam code, so an order counts only if its ListEntry is exactly
// the text of the picked line. Without a batch the answer is false.
bool ExamPicker::IsPickedInOrders() const
{
    if (!Orders)
        return false;
    for (const Order &order : Orders->orders()) {
        if (order.ListEntry == m_picked)
            return true;
    }
    return false;
}

void ExamPicker::RemovePickedOrder()
{
    if (!Orders)
        return;
    for (int i = 0; i < Orders->size(); ++i) {
        // Stops at the first match, so the positions that shift after the removal are not walked
        // any further.
        if (Orders->at(i).ListEntry == m_picked) {
            Orders->removeAt(i);
            return;
        }
    }
}

// Works on the list's current line but hands over the stored text, so it relies on List_Click
// having set m_picked for that same line.
void ExamPicker::Untick()
{
    const int index = m_list->ListIndex();
    if (index < 0)
        return;
    modExamLists::GiveBack(*m_list, index, m_picked);
}

void ExamPicker::refreshCount()
{
    if (CountRequests)
        CountRequests();
}

QString ExamPicker::Price(const QString &examCode)
{
    using namespace modStart;
    const QString dept = DepartmentCode();
    QString letter;
    // Where no rate-F table is given, the letter stays empty and the price comes from the station
    // procedure below.
    if (m_rules->rateFTable) {
        // The class of the patient open now, never one an earlier form left.
        const QString patientClass = m_rules->inPatientRate || !Patient.IsOutPatient() ? QStringLiteral("I")
                                                                                       : QStringLiteral("O");
        letter = GetPatientType(Patient.IdNum, patientClass, Patient.RoomID);
    }
    db::Recordset price;
    if (letter == QLatin1String("F")) {
        // Only the names fixed in the table are put into the text; the exam code is bound as a
        // parameter.
        price = db::shared().query(QStringLiteral("Select %1 as Code ,rateF as Amount From %2 where %1 = ?")
                                       .arg(QLatin1String(m_rules->rateFKey), QLatin1String(m_rules->rateFTable)),
                                   {examCode});
    } else {
        price = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetExamAmount"),
                                           {dept, Patient.RequestRoomClassID, examCode});
    }
    // The price as the number it was found; an exam without one counts 0.
    const double found = price.eof() ? 0 : price.field(QStringLiteral("Amount")).toDouble();
    // The setting is tested first, so the patient is looked up only where the surcharge is in use.
    // A price of 200 then becomes 220.
    if (Parameters().AllowInternationalRate() && IsInternationalPatient(Patient.IdNum))
        return lookups::numberText(found * 1.1);
    // Here an exam without a price row gets an empty amount, not a zero.
    return price.eof() ? QString() : lookups::signedNumberText(found);
}

void ExamPicker::List_Click()
{
    using namespace modStart;
    const int index = m_list->ListIndex();
    if (index < 0)
        return;
    m_picked = m_list->List(index);
    const bool alreadyOrdered = IsPickedInOrders();
    if (DepartmentCode() == QLatin1String("PT") && ClientName == QLatin1String("QEV"))
        setWindowTitle(QStringLiteral("Rehabilitation Medicines"));
    // The line is now unticked: its order goes out without any of the checks below. If the batch
    // holds no such order, nothing is removed and only the count is refreshed.
    if (!m_list->Selected(index)) {
        RemovePickedOrder();
        refreshCount();
        return;
    }
    const QString dept = DepartmentCode();
    // The last four characters of the line. On a line of exactly 57 characters these are the same
    // four that examCodeOf reads.
    const QString code = m_picked.right(4).trimmed();
    // Either answer alone refuses the exam: the tick is taken back and no order is made. The
    // second check runs only if the first found nothing.
    if (CheckExamPending(Patient.IdNum, code, dept) || CheckExamPostedToday(Patient.IdNum, code, dept)) {
        Untick();
        return;
    }
    if (ClientName == QLatin1String("QEV") && m_rules->cashFlag) {
        // The cash-basis flag can be read only through this component, so without it the click
        // ends in an error instead of assuming an answer.
        if (!PatientSearch)
            throw db::DbError(QStringLiteral("The patient-search component is not available."), objectName());
        // A true flag lets every exam of the department through; only a false one makes the
        // catalogue decide exam by exam.
        if (!(PatientSearch->Admission().*m_rules->cashFlag)()) {
            const db::Recordset rows = db::shared().query(
                QStringLiteral("Select IsNull(Unrestricted, '0') as Value from %1 where %2 = ?")
                    .arg(QLatin1String(m_rules->catalogue), QLatin1String(m_rules->key)),
                {code});
            // An exam the catalogue does not know is none a cash-basis
            // account has been allowed.
            if (rows.eof() || lookups::codeKey(rows.text(QStringLiteral("Value"))) == QLatin1String("0")) {
                ui::MsgBox(QStringLiteral("Item/Exam is restricted for Cash Basis Patients! "), ui::vbExclamation,
                           QStringLiteral("Restricted"));
                Untick();
                return;
            }
        }
    }
    // The line's order is still in the batch, so the tick stays and no second order is added.
    if (alreadyOrdered) {
        refreshCount();
        return;
    }

    const auto details = frmRemarks::ask({.patient = Patient, .deptId = dept, .specimenChoice = false});
    if (!details)
        return;

    const QString examCode = examCodeOf(m_picked);
    Order order;
    order.Department = dept;
    order.Code = examCode;
    // The description is the first 45 characters, without the blanks that pad it.
    order.Description = m_picked.left(45).trimmed();
    order.Quantity = QStringLiteral("1");
    // For an unpriced department no lookup is made and the amount stays empty.
    if (m_rules->priced)
        order.Amount = Price(examCode);
    order.Stat = details->stat;
    order.Remarks = details->remarks;
    order.List = m_list->objectName();
    // Kept whole and untrimmed, because IsPickedInOrders and RemovePickedOrder find the order by
    // comparing this text exactly.
    order.ListEntry = m_picked;
    order.ListIndex = QString::number(m_list->ListIndex());
    order.Specimen = details->specimen;
    order.Transplant = details->transplant;
    order.Dialysis = details->dialysis;
    order.MorningPickUp = flagText(details->morningPickUp);
    order.Reason = details->reason;
    order.RequestingDoctor = details->requestingDoctor;
    order.OnCallDoctor = details->onCallDoctor;
    // A supervisor's cash-basis approval travels with the order, so
    // that the send logs the bypass for it.
    if (CashBasisBypass) {
        order.ApprovingSupervisor = CashBasisBypass->code.trimmed();
        order.ApprovalReason = CashBasisBypass->reason.trimmed();
    }
    // Adding fires the batch's own changed callback, so that has already run when the count is
    // refreshed below.
    if (Orders)
        Orders->add(order);
    refreshCount();
}

void ExamPicker::Exit_Click()
{
    if (DepartmentList) {
        const QString department = m_departmentBox->text().trimmed();
        const int count = DepartmentList->ListCount();
        // GiveBack takes a line out and puts it in again while the loop walks the list, so the
        // current count is checked on each pass as well as the one taken at the start.
        for (int i = 0; i < count && i < DepartmentList->ListCount(); ++i) {
            // Matched with outer blanks ignored, while the text given back is the box's own,
            // untrimmed.
            if (DepartmentList->List(i).trimmed() != department)
                continue;
            modExamLists::GiveBack(*DepartmentList, i, m_departmentBox->text());
        }
    }
    hide();
}
