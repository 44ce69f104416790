#include "records/frmSurgicalTreatment.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

frmSurgicalTreatment::frmSurgicalTreatment(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSurgicalTreatment"));
    setWindowTitle(QStringLiteral("Authorization for Surgical Treatment"));
    setEscapeCloses(true);
    txtPx = ui::make<QLineEdit>(this, "txtPx");
    using namespace ui::layout;
    Column { Fields { "Patient:", txtPx }, st }.attachTo(this);
}
