#pragma once

// The station's patients whose laboratory results are not yet received; the list
// closes itself when none is left.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmForLabRelease : public StationNoticeList
{
public:
    explicit frmForLabRelease(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmForLabRelease"), QStringLiteral("Laboratory Results for Release"), QStringLiteral("STATION..Nurse_Get_LabResult"),
                            [] { return QVariantList{modStart::StationID, QStringLiteral("1")}; }, parent)
    {
        setClosesWhenEmpty(QStringLiteral("There are no new patients as of this moment. This window will be closed."));
    }
};
