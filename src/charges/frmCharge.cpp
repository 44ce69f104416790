#include "charges/frmCharge.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QGroupBox>
#include <QPushButton>

frmCharge::frmCharge(QWidget *parent)
    : PatientHeaderForm(QStringLiteral("frmCharge"), QStringLiteral("Post Charges"), parent)
{
    mshflexEntry = new ui::FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry->setCols(19);
    mshflexEntry->setFormatString(QStringLiteral(
        "<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ||||||||||||<Dosage ID"));
    mshflexEntry->setRows(2);

    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { fraPatientInfo, Row { lvwDepartments, grow(mshflexEntry) }, Row { st, cmdClose } }.attachTo(this);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmCharge::cmdClose_Click);
}

void frmCharge::cmdClose_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to leave Post Charges?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Confirmation")) == ui::vbYes)
        ui::Forms::Unload(this);
}
