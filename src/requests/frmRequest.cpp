#include "requests/frmRequest.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/DepartmentGate.h"
#include "requests/ExamPricing.h"
#include "requests/frmRemarks.h"
#include "startup/modStartDialogs.h"
#include "requests/OrderBatch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kEntryColumns = 17;
constexpr int kCode = 1;

/// The catalogue of each department whose exams the form enters; fixed
/// here, never taken from input.
const std::pair<const char *, const char *> kCatalogues[] = {
    {"LB", "STATION..LaboratoryExams"}, {"XR", "STATION..XrayExams"}, {"US", "STATION..UltraExams"},
    {"CT", "STATION..CTExams"},         {"HS", "STATION..HSExams"},   {"NU", "STATION..NuclearExams"},
    {"PT", "STATION..PTExams"},         {"PA", "STATION..RTSExams"},  {"AU", "STATION..AudioExams"},
    {"NE", "STATION..NeuroExams"},
};

QString catalogueOf(const QString &deptCode)
{
    for (const auto &[code, source] : kCatalogues) {
        if (deptCode == QLatin1String(code))
            return QLatin1String(source);
    }
    return {};
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

/// Passes the Enter key of the entry box to the form's key handling.
class EntryKeys : public QObject
{
public:
    explicit EntryKeys(frmRequest &form) : QObject(form.txtEntry), m_form(form)
    {
        form.txtEntry->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        int keyAscii = 13;
        ui::guard(QStringLiteral("frmRequest.txtEntry_KeyPress"), [&] { m_form.txtEntry_KeyPress(keyAscii); });
        return true;
    }

private:
    frmRequest &m_form;
};

} // namespace

frmRequest::frmRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    txtDept = ui::make<QLineEdit>(this, "txtDept");
    txtDept->setReadOnly(true);
    txtEntry = ui::make<QLineEdit>(this, "txtEntry");
    txtEntry->setMaxLength(10);
    lblMessage = ui::make<QLabel>(this, "lblMessage", QStringLiteral("Type the exam code and press Enter."));
    mshflexEntry = ui::make<ui::FlexGrid>(this, "mshflexEntry");
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"),
                          {QStringLiteral("&Accept"), QStringLiteral("&Close"), QStringLiteral("&Delete")},
                          [this](int index) { cmdOption_Click(index); });
    setEscapeCloses(true);
    ResetEntry();
    new EntryKeys(*this);

    using namespace ui::layout;
    Column {
        Fields { "Department", txtDept, br, "Code", txtEntry },
        lblMessage,
        grow(mshflexEntry),
        Row { st, cmdOption[0], cmdOption[1], cmdOption[2] },
    }.attachTo(this);
    mshflexEntry->setMinimumSize(720, 240);
}

void frmRequest::ResetEntry()
{
    ui::FlexGrid &grid = *mshflexEntry;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(kEntryColumns);
    grid.setFormatString(QStringLiteral(
        " |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|<REMARKS||||||<REASON|"));
    const int widths[kEntryColumns] = {1, 869, 4001, 869, 1, 1069, 869, 3519, 0, 0, 0, 0, 0, 3519, 0, 0, 0};
    for (int col = 0; col < kEntryColumns; ++col)
        grid.setColWidth(col, widths[col]);
}

void frmRequest::txtEntry_KeyPress(int &KeyAscii)
{
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    if (EnterExam(txtEntry->text()))
        txtEntry->clear();
    txtEntry->setFocus();
}

bool frmRequest::EnterExam(const QString &code)
{
    using namespace modStart;
    const QString examCode = code.trimmed();
    const QString deptCode = txtDept->text().trimmed();
    const QString catalogue = catalogueOf(deptCode);
    if (examCode.isEmpty() || catalogue.isEmpty())
        return false;
    const db::Recordset exam =
        db::shared().query(QStringLiteral("SELECT * FROM %1 WHERE Code = ? AND Status = 'A'").arg(catalogue), {examCode});
    if (exam.eof()) {
        ui::MsgBox(QStringLiteral("Exam code ") + examCode + QStringLiteral(" is not in the list of ") + windowTitle()
                       + QStringLiteral("."),
                   ui::vbExclamation, QStringLiteral("Notification"));
        return false;
    }
    if (departmentGate::RestrictsPerExam() && departmentGate::IsCashBasis(deptCode)
        && departmentGate::IsRestrictedForCashBasis(deptCode, examCode))
        return false;

    frmRemarks &remarks = ui::form<frmRemarks>();
    if (deptCode == QLatin1String("LB")) {
        remarks.ExamID = examCode;
    } else {
        remarks.lblSpecimen.value(1)->setEnabled(false);
        remarks.cmdSpecimen->setEnabled(false);
    }
    remarks.DeptID = deptCode;
    ui::showModal(remarks);
    if (RemarksCancelled) {
        RemarksCancelled = false;
        return false;
    }

    const QString amount = examPricing::GetExamAmount(deptCode, examCode, Patient.IdNum);
    ui::FlexGrid &grid = *mshflexEntry;
    int row = grid.Rows() - 1;
    if (!grid.TextMatrix(row, kCode).isEmpty()) {
        grid.setRows(grid.Rows() + 1);
        row = grid.Rows() - 1;
    }
    const QString section = deptCode == QLatin1String("LB") ? exam.text(QStringLiteral("sectioncode")).trimmed() : QString();
    // An approved cash-basis request is entered as STAT: the approval was
    // given for a STAT request only.
    const QString stat = CashBasisBypassApproved ? QStringLiteral("Y") : RequestStat;
    const QStringList cells{QString::number(row),
                            examCode,
                            exam.text(QStringLiteral("Description")).trimmed(),
                            QStringLiteral("1"),
                            amount,
                            section,
                            stat,
                            RequestRemarks,
                            RequestSpecimenID,
                            RequestTransplant,
                            RequestDialysis,
                            flagText(RequestAMPickUp),
                            flagText(RequestPortable),
                            RequestReason,
                            QString(),
                            QString(),
                            flagText(RequestToInclude)};
    for (int col = 0; col < kEntryColumns; ++col)
        grid.setTextMatrix(row, col, cells.at(col));
    return true;
}

void frmRequest::cmdOption_Click(int Index)
{
    if (Index == 2) {
        ui::FlexGrid &grid = *mshflexEntry;
        const int row = grid.Row();
        if (row < 1 || row >= grid.Rows())
            return;
        if (grid.Rows() == 2)
            grid.blankRow(1);
        else
            grid.RemoveItem(row);
        return;
    }
    if (Index == 0) {
        // The orders keep who approved a cash-basis request, so that the
        // send can log the bypass for them.
        const QString supervisor = modStart::CashBasisBypassApproved ? modStart::SupervisorID.trimmed() : QString();
        ui::FlexGrid &entry = *mshflexEntry;
        for (int source = 1; source < entry.Rows() && Orders; ++source) {
            if (entry.TextMatrix(source, kCode).trimmed().isEmpty())
                continue;
            const auto cell = [&](int col) { return entry.TextMatrix(source, col); };
            Order order;
            order.Department = txtDept->text().trimmed();
            order.Code = cell(1);
            order.Description = cell(2);
            order.Quantity = cell(3);
            order.Amount = cell(4);
            order.Section = cell(5);
            order.Stat = cell(6);
            order.Remarks = cell(7);
            order.Specimen = cell(8);
            order.Transplant = cell(9);
            order.Dialysis = cell(10);
            order.MorningPickUp = cell(11);
            order.Portable = cell(12);
            order.Reason = cell(13);
            order.RequestingDoctor = cell(14);
            order.OnCallDoctor = cell(15);
            order.ToInclude = cell(16);
            order.ApprovingSupervisor = supervisor;
            Orders->add(order);
        }
    }
    ui::Forms::Unload(this);
}
