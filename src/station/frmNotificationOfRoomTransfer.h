#pragma once

// The notifications of room transfer that the station sent and that wait for
// the receiving station, shown modally with nothing set.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmNotificationOfRoomTransfer : public StationNoticeList
{
public:
    explicit frmNotificationOfRoomTransfer(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmNotificationOfRoomTransfer"),
                            QStringLiteral("List of Notification of Room Transfer"),
                            QStringLiteral("STATION..sp_Nurse_Get_Pending_NotificationOfRoomTransfer"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
