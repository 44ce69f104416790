#pragma once

// The station's bill claim slips ready for printing.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmClaimBillSLip : public StationNoticeList
{
public:
    explicit frmClaimBillSLip(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmClaimBillSLip"), QStringLiteral("Bill Claim Slips"), QStringLiteral("STATION..sp_Nurse_Get_Patient_ClaimSlip"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
