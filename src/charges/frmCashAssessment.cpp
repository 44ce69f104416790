#include "charges/frmCashAssessment.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmCashAssessment::frmCashAssessment(QWidget *parent)
    : PatientHeaderForm(QStringLiteral("frmCashAssessment"), QStringLiteral("Cash Assessment Entry"), parent)
{
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    lblDeptCode = ui::make<QLabel>(this, "lblDeptCode");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { fraPatientInfo, lblDeptCode, lvwDepartments, Row { st, cmdClose } }.attachTo(this);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmCashAssessment::cmdClose_Click);
}

void frmCashAssessment::cmdClose_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to leave Cash Assessment?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) == ui::vbYes)
        ui::Forms::Unload(this);
}
