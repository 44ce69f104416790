#pragma once

// The room transfers waiting between the station and the others: ShowType 1
// those coming from other stations, 2 those the station sent. The caller sets
// ShowType before the modal show.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmProcessNotification : public StationNoticeList
{
public:
    explicit frmProcessNotification(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmProcessNotification"), QString(), QString(), {}, parent)
    {
        setShowType(1);
    }

    void setShowType(int type)
    {
        setWindowTitle(type == 1
                           ? QStringLiteral("List of Pending Request of Notifications for Room Transfer ( From Other Stations )")
                           : QStringLiteral("List of Pending Request of Notifications for Room Transfer ( To Other Stations )"));
        setProcedure(QStringLiteral("STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer"),
                     [type] { return QVariantList{modStart::StationID, type}; });
    }
};
