#pragma once

#include "results/LabResultList.h"

/// The station's patients whose laboratory results are not yet received,
/// opened from the patient list's "L" button; closes when none is left.
class frmForLabRelease : public LabResultList
{
public:
    explicit frmForLabRelease(QWidget *parent = nullptr)
        : LabResultList(Mode::Awaiting, QStringLiteral("frmForLabRelease"), parent)
    {
    }
};
