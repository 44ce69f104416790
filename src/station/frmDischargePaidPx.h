/*
 * Sets up the shared notice list with a window name, a title, a stored procedure and a callback
 * that supplies the current station as its argument.
 */
#pragma once

// The station's paid patients awaiting discharge.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmDischargePaidPx : public StationNoticeList
{
public:
    explicit frmDischargePaidPx(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmDischargePaidPx"), QStringLiteral("Paid Patients"), QStringLiteral("STATION..Nurse_LoadPaidPatients"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
