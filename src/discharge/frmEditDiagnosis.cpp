#include "discharge/frmEditDiagnosis.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmEditDiagnosis::frmEditDiagnosis(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmEditDiagnosis"));
    setWindowTitle(QStringLiteral("Edit Final Diagnosis"));
    setEscapeCloses(true);
    txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
    txtIdNum->setReadOnly(true);
    using namespace ui::layout;
    Column { Fields { "Adm. #:", txtIdNum }, st }.attachTo(this);
}

void frmEditDiagnosis::setIdNum(const QString &value)
{
    m_idNum = value;
    txtIdNum->setText(value);
}
