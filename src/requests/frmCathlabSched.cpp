#include "requests/frmCathlabSched.h"

frmCathlabSched::frmCathlabSched(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCathlabSched"));
    setWindowTitle(QStringLiteral("Cathlab Schedule Request"));
    setEscapeCloses(true);
}
