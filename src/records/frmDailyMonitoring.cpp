#include "records/frmDailyMonitoring.h"

frmDailyMonitoring::frmDailyMonitoring(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDailyMonitoring"));
    setWindowTitle(QStringLiteral("Nurse Supervisor Daily Monitoring"));
    setEscapeCloses(true);
}
