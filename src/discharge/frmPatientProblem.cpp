#include "discharge/frmPatientProblem.h"

#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QLineEdit>

frmPatientProblem::frmPatientProblem(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPatientProblem"));
    setWindowTitle(QStringLiteral("Patient Problem"));
    setEscapeCloses(true);
    Text1[0] = ui::make<QLineEdit>(this, "Text1(0)");
    Text1[1] = ui::make<QLineEdit>(this, "Text1(1)");
    cboPatientProblem = ui::make<QComboBox>(this, "cboPatientProblem");
    cboPatientProblem->setEditable(true);
    using namespace ui::layout;
    Column { Fields { "Patient:", Text1[0], br, "Adm. #:", Text1[1], br, "Patient problem:", cboPatientProblem }, st }
        .attachTo(this);
}
