#include "charges/frmMarkupSettings.h"

frmMarkupSettings::frmMarkupSettings(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMarkupSettings"));
    setWindowTitle(QStringLiteral("Mark Up Settings"));
    setEscapeCloses(true);
}
