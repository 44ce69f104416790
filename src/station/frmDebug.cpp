#include "station/frmDebug.h"

frmDebug::frmDebug(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debugger"));
    setEscapeCloses(true);
}
