#include "records/frmFluid.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLabel>

frmFluid::frmFluid(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmFluid"));
    setWindowTitle(QStringLiteral("Fluid Intake and Output"));
    setEscapeCloses(true);
    lblID = ui::make<QLabel>(this, "lblID");
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    using namespace ui::layout;
    Column { Row { lblID, lblPatient, st }, st }.attachTo(this);
}
