/*
 * Configures the shared notice list with a title, a procedure and a lambda that reads the
 * station's ID each time it is called, not once beforehand.
 */
#pragma once

// The station's laboratory results with panic values.

#include "station/StationNoticeList.h"
#include "startup/modStartUser.h"

class frmPanicValues : public StationNoticeList
{
public:
    explicit frmPanicValues(QWidget *parent = nullptr)
        : StationNoticeList(QStringLiteral("frmPanicValues"), QStringLiteral("Laboratory Results with Panic Values"), QStringLiteral("Station..GetLBAbnormalResult"),
                            [] { return QVariantList{modStart::StationID}; }, parent)
    {
    }
};
