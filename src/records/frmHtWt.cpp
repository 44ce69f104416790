#include "records/frmHtWt.h"

frmHtWt::frmHtWt(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHtWt"));
    setWindowTitle(QStringLiteral("Height and Weight"));
    setEscapeCloses(true);
}
