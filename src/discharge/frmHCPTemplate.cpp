#include "discharge/frmHCPTemplate.h"

frmHCPTemplate::frmHCPTemplate(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHCPTemplate"));
    setWindowTitle(QStringLiteral("Home Care Plan Templates"));
    setEscapeCloses(true);
}
