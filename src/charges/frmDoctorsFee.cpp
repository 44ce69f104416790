#include "charges/frmDoctorsFee.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>

frmDoctorsFee::frmDoctorsFee(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDoctorsFee"));
    setWindowTitle(QStringLiteral("Doctor's Fee"));
    lblDoctor = ui::make<QLabel>(this, "lblDoctor");
    grdFees = ui::make<ui::FlexGrid>(this, "grdFees");
    cmdSelect = ui::make<QPushButton>(this, "cmdSelect", QStringLiteral("&Select"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    setDefaultButton(cmdSelect);
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { lblDoctor, grow(grdFees), Row { st, cmdSelect, cmdClose } }.attachTo(this);
    resize(460, 320);
    ui::connect(grdFees, &ui::FlexGrid::DblClick, this, &frmDoctorsFee::cmdSelect_Click);
    ui::connect(cmdSelect, &QPushButton::clicked, this, &frmDoctorsFee::cmdSelect_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmDoctorsFee::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmDoctorsFee::Form_Load);
}

bool frmDoctorsFee::SearchRecord()
{
    return !db::shared()
                .query(QStringLiteral("Select TOP 1 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? and Status = 1 "
                                      "and Amount >0"),
                       {DoctorCode})
                .eof();
}

void frmDoctorsFee::Form_Load()
{
    SelectedDoctorFee = 0;
    lblDoctor->setText(DoctorCode + QStringLiteral(" - ") + DoctorName);
    ui::FlexGrid &grid = *grdFees;
    grid.Clear();
    grid.setCols(3);
    grid.setRows(2);
    grid.setDataSource(db::shared().query(
        QStringLiteral("Select isnull(Description, 'PROFESSIONAL FEE') as Description, Amount "
                       "from BUILD_FILE..tbCoDoctorBill Where DoctorID = ? and Status = 1 and Amount > 0 "
                       "order by Amount"),
        {DoctorCode}));
    grid.setTextMatrix(0, 1, QStringLiteral("Fee"));
    grid.setTextMatrix(0, 2, QStringLiteral("Amount"));
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 3600);
    grid.setColWidth(2, 1400);
    grid.setRow(1);
    grid.setCol(1);
}

void frmDoctorsFee::cmdSelect_Click()
{
    const int row = grdFees->Row();
    if (row < 1 || grdFees->TextMatrix(row, 2).isEmpty())
        return;
    SelectedDoctorFee = lookups::leadingNumber(grdFees->TextMatrix(row, 2));
    // The caller reads the fee before it unloads the form.
    close();
}

void frmDoctorsFee::cmdClose_Click()
{
    SelectedDoctorFee = 0;
    close();
}
