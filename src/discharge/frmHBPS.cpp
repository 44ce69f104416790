#include "discharge/frmHBPS.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmHBPS::frmHBPS(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHBPS"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    txtIDNum = ui::make<QLineEdit>(this, "txtIDNum");
    txtPxName = ui::make<QLineEdit>(this, "txtPxName");
    for (QLineEdit *box : {txtIDNum, txtPxName})
        box->setReadOnly(true);
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Adm. #", txtIDNum, br, "Patient", txtPxName }, st }.attachTo(this);
}

void frmHBPS::SetIDNum(const QString &value)
{
    txtIDNum->setText(value);
}

void frmHBPS::SetPxName(const QString &value)
{
    txtPxName->setText(value);
}
