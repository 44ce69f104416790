#pragma once

// The station's schedule requests that the cath lab ("CL") or the operating
// room (any other mode) has confirmed. The caller sets the mode before the
// modal show.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmConfirmedRequests : public StationNoticeList
{
public:
    explicit frmConfirmedRequests(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmConfirmedRequests"), QString(), QString(), {}, parent)
    {
        setMode(QStringLiteral("OR"));
    }

    void setMode(const QString &mode)
    {
        const bool cathLab = mode == QLatin1String("CL");
        setWindowTitle(cathLab ? QStringLiteral("CATHLAB CONFIRMED REQUEST") : QStringLiteral("OR CONFIRMED REQUEST"));
        setProcedure(cathLab ? QStringLiteral("STATION..Nurse_CheckConfirmedCLRequests")
                             : QStringLiteral("STATION..Nurse_CheckConfirmedORRequests"),
                     [] { return QVariantList{modStart::StationID}; });
    }
};
