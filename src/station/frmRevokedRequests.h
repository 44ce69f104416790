#pragma once

// The station's revoked requests to acknowledge.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmRevokedRequests : public StationNoticeList
{
public:
    explicit frmRevokedRequests(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmRevokedRequests"), QStringLiteral("Revoked Requests"), QStringLiteral("STATION..LoadRevokedRequests"),
                            [] { return QVariantList{modStart::StationID, 0}; }, parent)
    {
    }
};
