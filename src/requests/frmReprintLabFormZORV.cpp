#include "requests/frmReprintLabFormZORV.h"

frmReprintLabFormZORV::frmReprintLabFormZORV(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReprintLabFormZORV"));
    setWindowTitle(QStringLiteral("Reprint Laboratory Request Form"));
    setEscapeCloses(true);
}
