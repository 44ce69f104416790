#include "records/frmHAMA.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

frmHAMA::frmHAMA(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHAMA"));
    setWindowTitle(QStringLiteral("HAMA"));
    setEscapeCloses(true);
    txtId = ui::make<QLineEdit>(this, "txtId");
    txtPx = ui::make<QLineEdit>(this, "txtPx");
    using namespace ui::layout;
    Column { Fields { "Adm. #:", txtId, br, "Patient:", txtPx }, st }.attachTo(this);
}
