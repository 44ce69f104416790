#include "pharmacy/frmHomeMeds.h"

frmHomeMeds::frmHomeMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmHomeMeds"));
    setWindowTitle(QStringLiteral("Take Home Medicines"));
    setEscapeCloses(true);
}
