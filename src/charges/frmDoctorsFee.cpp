/*
 * Lists a doctor's active fees above zero and returns the one picked, or no value when the dialog
 * is left without a pick. The static entry stores the doctor's code and name before the modal
 * showing, since loading queries and titles the list with them. Double-click and Enter share one
 * routine that stores the fee and closes, after which the entry reads it.
 */
#include "charges/frmDoctorsFee.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NumberValue.h"

#include <QGroupBox>
#include <QLabel>

frmDoctorsFee::frmDoctorsFee(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDoctorsFee"));
    setWindowTitle(QStringLiteral("Doctor's Professional Fee"));
    lblDoctor = ui::make<QLabel>(this, "lblDoctor");
    mshFlexDoctorsFee = ui::make<ui::FlexGrid>(this, "mshFlexDoctorsFee");
    mshFlexDoctorsFee->setRowSelection(true);
    fraMessage = ui::make<QGroupBox>(this, "fraMessage");
    fraMessage->setTitle(QStringLiteral("Important Message"));
    lblMsg = ui::make<QLabel>(fraMessage, "lblMsg",
                              QStringLiteral("Double-click the list to select the professional fee of the doctor or use "
                                             "the arrow keys Up/Down then press the Enter Key."));
    lblMsg->setWordWrap(true);
    // No cancel of its own: the close box or Escape leave without a pick.
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { lblMsg }.attachTo(fraMessage);
    Column { lblDoctor, grow(mshFlexDoctorsFee), fraMessage }.attachTo(this);
    resize(480, 340);
    ui::connect(mshFlexDoctorsFee, &ui::FlexGrid::DblClick, this, &frmDoctorsFee::mshFlexDoctorsFee_DblClick);
    ui::connect(mshFlexDoctorsFee, &ui::FlexGrid::KeyDown, this, &frmDoctorsFee::mshFlexDoctorsFee_KeyDown);
    ui::connect(this, &ui::Form::Load, this, &frmDoctorsFee::Form_Load);
}

// Uses the same conditions as the query in LoadDoctorFees, so true means that the list would have
// at least one fee to pick. One constant row is enough to tell.
bool frmDoctorsFee::SearchRecord(const QString &doctorCode)
{
    return !db::shared()
                .query(QStringLiteral("Select TOP 1 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? and Status = 1 "
                                      "and Amount >0"),
                       {doctorCode.trimmed()})
                .eof();
}

std::optional<double> frmDoctorsFee::ask(const QString &doctorCode, const QString &doctorName)
{
    frmDoctorsFee dialog;
    dialog.m_doctorCode = doctorCode;
    dialog.m_doctorName = doctorName;
    ui::showModal(dialog);
    return dialog.m_fee;
}

void frmDoctorsFee::Form_Load()
{
    // An empty optional stands for no pick; it stays empty unless pick() fills it.
    m_fee.reset();
    LoadDoctorFees();
    mshFlexDoctorsFee->setFocus();
}

void frmDoctorsFee::LoadDoctorFees()
{
    ui::FlexGrid &grid = *mshFlexDoctorsFee;
    grid.Clear();
    grid.setCols(3);
    grid.setRows(2);
    // Column 0 is narrowed to nothing, which leaves the description in column 1 and the amount in
    // column 2, where pick() reads it.
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 4000);
    grid.setColWidth(2, 1000);
    const db::Recordset fees = db::shared().query(
        QStringLiteral("Select Description,Amount from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? and Status = 1 "
                       " and Amount >0 Order By Description"),
        {m_doctorCode.trimmed()});
    if (fees.eof()) {
        grid.setTextMatrix(0, 1, QStringLiteral("Description"));
        grid.setTextMatrix(0, 2, QStringLiteral("Amount"));
        // With no fees the grid shows just its headings over a blank row. Disabling it also makes
        // pick() refuse that row.
        grid.setEnabled(false);
    } else {
        grid.setDataSource(fees);
        grid.setEnabled(true);
        // Starting on the first fee lets Enter pick it at once, without an arrow key first.
        grid.setRow(1);
        grid.setCol(1);
    }
    lblDoctor->setText(QStringLiteral("List of Professional Fees of ") + m_doctorName);
}

void frmDoctorsFee::pick()
{
    const int row = mshFlexDoctorsFee->Row();
    if (!mshFlexDoctorsFee->isEnabled() || row < 1)
        return;
    // The fee is read back from the cell's text. Text that isn't a number gives 0, which the
    // caller still receives as a pick, unlike the empty result of a closed dialog.
    m_fee = ui::lineNumber(mshFlexDoctorsFee->TextMatrix(row, 2)).value_or(0);
    close();
}

void frmDoctorsFee::mshFlexDoctorsFee_DblClick()
{
    pick();
}

void frmDoctorsFee::mshFlexDoctorsFee_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return) {
        // The key arrives by reference, and zeroing it marks it as used before the dialog closes.
        key = 0;
        pick();
    } else if (key == Qt::Key_Escape) {
        // The list takes every key: Escape leaves here, without a pick.
        key = 0;
        close();
    }
}
