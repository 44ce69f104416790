#include "discharge/frmPatientProblemMultiple.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

frmPatientProblemMultiple::frmPatientProblemMultiple(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPatientProblemMultiple"));
    setWindowTitle(QStringLiteral("Patient Problem"));
    setEscapeCloses(true);
    Text1[0] = ui::make<QLineEdit>(this, "Text1(0)");
    Text1[1] = ui::make<QLineEdit>(this, "Text1(1)");
    using namespace ui::layout;
    Column { Fields { "Patient:", Text1[0], br, "Adm. #:", Text1[1] }, st }.attachTo(this);
}
