#pragma once

// The pharmacy request entry with the route of each medicine, for hospitals
// that record it (setting NurseShowRoute).

#include "pharmacy/PharmacyEntryForm.h"

class frmPHEntrywithRouting : public PharmacyEntryForm
{
    Q_OBJECT

public:
    explicit frmPHEntrywithRouting(QWidget *parent = nullptr);
};
