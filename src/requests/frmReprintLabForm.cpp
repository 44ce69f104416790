#include "requests/frmReprintLabForm.h"

frmReprintLabForm::frmReprintLabForm(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReprintLabForm"));
    setWindowTitle(QStringLiteral("Reprint Laboratory Request"));
    setEscapeCloses(true);
}
