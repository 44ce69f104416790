#include "station/frmUserLogs.h"

frmUserLogs::frmUserLogs(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs"));
    setEscapeCloses(true);
}
