#pragma once

// The pharmacy request entry of the patient in work.

#include "pharmacy/PharmacyEntryForm.h"

class frmPHEntry : public PharmacyEntryForm
{
    Q_OBJECT

public:
    explicit frmPHEntry(QWidget *parent = nullptr);
};
