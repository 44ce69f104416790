#include "charges/frmCharge.h"

#include "platform/ui/FlexGrid.h"

#include <QVBoxLayout>

frmCharge::frmCharge(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post Charges"));

    mshflexEntry = new ui::FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry->setCols(19);
    mshflexEntry->setFormatString(QStringLiteral(
        "<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount ||||||||||||<Dosage ID"));
    mshflexEntry->setRows(2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mshflexEntry);
}
