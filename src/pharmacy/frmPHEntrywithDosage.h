#pragma once

// The pharmacy request entry with a required dosage for each medicine, for
// hospitals that record it (setting NurseShowDosage).

#include "pharmacy/PharmacyEntryForm.h"

class frmPHEntrywithDosage : public PharmacyEntryForm
{
    Q_OBJECT

public:
    explicit frmPHEntrywithDosage(QWidget *parent = nullptr);
};
