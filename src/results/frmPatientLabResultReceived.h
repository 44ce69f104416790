#pragma once

#include "results/LabResultList.h"

/// The current admissions whose laboratory results the station received;
/// a list to read and print, with nothing to acknowledge.
class frmPatientLabResultReceived : public LabResultList
{
public:
    explicit frmPatientLabResultReceived(QWidget *parent = nullptr)
        : LabResultList(Mode::Received, QStringLiteral("frmPatientLabResultReceived"), parent)
    {
    }
};
