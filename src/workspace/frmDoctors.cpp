/*
 * Names and titles the window and lets Escape close it; IdNum and PName start empty.
 */
#include "workspace/frmDoctors.h"

frmDoctors::frmDoctors(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDoctors"));
    setWindowTitle(QStringLiteral("Doctors"));
    setEscapeCloses(true);
}
