#include "returns/frmReturnLocation.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "returns/frmReturnER.h"

#include <QLabel>
#include <QPushButton>

frmReturnLocation::frmReturnLocation(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReturnLocation"));
    setWindowTitle(QStringLiteral("Inventory Location"));
    lblPharmacy = ui::make<QLabel>(this, "lblPharmacy", "Inventory Location");
    QFont heading = lblPharmacy->font();
    heading.setBold(true);
    lblPharmacy->setFont(heading);
    cmdRequest[1] = ui::make<QPushButton>(this, "cmdRequest1", "Pharmacy Main Dispensing");
    cmdRequest[2] = ui::make<QPushButton>(this, "cmdRequest2", "Close");
    cmdRequest[3] = ui::make<QPushButton>(this, "cmdRequest3", "ER Medicines");
    for (int index : {1, 3})
        cmdRequest[index]->setMinimumHeight(48);

    using namespace ui::layout;
    Column {
        lblPharmacy,
        Row { cmdRequest[1], cmdRequest[3] },
        Row { st, cmdRequest[2] },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmReturnLocation::Form_Load);
    for (int index : {1, 2, 3})
        ui::connect(cmdRequest[index], &QPushButton::clicked, this, [this, index] { cmdRequest_Click(index); }, QStringLiteral("frmReturnLocation.cmdRequest"));
}

void frmReturnLocation::Form_Load()
{
    cmdRequest[1]->setText(CSRMode ? QStringLiteral("CSR Dispensing") : QStringLiteral("Pharmacy Dispensing"));
    cmdRequest[3]->setText(CSRMode ? QStringLiteral("ER Supplies") : QStringLiteral("ER Medicines"));
}

void frmReturnLocation::cmdRequest_Click(int Index)
{
    if (Index == 2) {
        ui::Forms::Unload(this);
        return;
    }
    auto &returns = ui::form<frmReturnER>();
    returns.isCSRMode = CSRMode;
    returns.PatientID = PatientID;
    returns.ReturnOrAdjustment = ReturnOrAdjustment;
    if (Index == 1)
        returns.LocationID = CSRMode ? QStringLiteral("21") : QStringLiteral("20");
    else
        returns.LocationID = CSRMode ? QStringLiteral("22") : QStringLiteral("114");
    ui::showModal(returns);
}
