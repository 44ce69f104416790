#pragma once

// The station's new patients waiting to be acknowledged; the list closes itself
// when none is left.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmNewPatients : public StationNoticeList
{
public:
    explicit frmNewPatients(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmNewPatients"), QStringLiteral("New Patients"), QStringLiteral("STATION..LoadNewPatients"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
        setClosesWhenEmpty(QStringLiteral("There are no new patients as of this moment. This window will be closed."));
    }
};
