#include "station/frmRoomStatus.h"

frmRoomStatus::frmRoomStatus(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRoomStatus"));
    setWindowTitle(QStringLiteral("Room Status"));
    setEscapeCloses(true);
}
