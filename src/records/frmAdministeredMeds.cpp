#include "records/frmAdministeredMeds.h"

frmAdministeredMeds::frmAdministeredMeds(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAdministeredMeds"));
    setWindowTitle(QStringLiteral("Administered Medicines"));
    setEscapeCloses(true);
}
