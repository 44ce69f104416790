#include "charges/frmSearchRecievable.h"

#include "platform/ui/ErrorBoundary.h"

frmSearchRecievable::frmSearchRecievable(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchRecievable"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setEscapeCloses(true);
    ui::connect(this, &ui::Form::Load, this, &frmSearchRecievable::Form_Load);
}

void frmSearchRecievable::Form_Load()
{
    setWindowTitle(DischargeMode ? QStringLiteral("Search Patient - Previous Records") : QStringLiteral("Search Patient"));
}
