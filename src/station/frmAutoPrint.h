#pragma once

// The station's verified results (laboratory, x-ray, CT, ultrasound) waiting to be
// printed in one batch.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmAutoPrint : public StationNoticeList
{
public:
    explicit frmAutoPrint(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmAutoPrint"), QStringLiteral("Verified Results for Printing"), QStringLiteral("STATION..sp_Nurse_Get_ResultsAutoPrint"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
