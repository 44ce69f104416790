#pragma once

// The station's patients with antimicrobial orders on their sixth day.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmAntibiotics : public StationNoticeList
{
public:
    explicit frmAntibiotics(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmAntibiotics"), QStringLiteral("Antimicrobial Orders on their 6th Day"), QStringLiteral("STATION..CheckOn6thDay"),
                            [] { return QVariantList{QStringLiteral("1"), QString(), QString(), QString(), modStart::StationID}; }, parent)
    {
    }
};
