#pragma once

// Take-home medicines of the patient in work: the medicines requested for the
// patient to take home on discharge. The pharmacy menu shows it modally.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

class frmHomeMeds : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHomeMeds(QWidget *parent = nullptr);

    /// Set before showing.
    PatientInWork Patient;
};
