#include "discharge/frmListOfCharges.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmListOfCharges::frmListOfCharges(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmListOfCharges"));
    setWindowTitle(QStringLiteral("List of Charges"));
    setEscapeCloses(true);
    txtPP = ui::make<QLineEdit>(this, "txtPP");
    txtPP->setReadOnly(true);
    using namespace ui::layout;
    Column { Fields { "Patient problem:", txtPP }, st }.attachTo(this);
}
