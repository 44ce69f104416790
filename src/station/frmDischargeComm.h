#pragma once

// The station's patients whose discharge order billing has printed, to be
// discharged from here.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmDischargeComm : public StationNoticeList
{
public:
    explicit frmDischargeComm(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmDischargeComm"), QStringLiteral("Patients Ready for Discharge"), QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischarge"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
