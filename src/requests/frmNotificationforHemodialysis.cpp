#include "requests/frmNotificationforHemodialysis.h"

frmNotificationforHemodialysis::frmNotificationforHemodialysis(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNotificationforHemodialysis"));
    setWindowTitle(QStringLiteral("Hemodialysis Notice"));
    setEscapeCloses(true);
}
