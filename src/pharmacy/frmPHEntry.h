#pragma once

// The pharmacy request entry of the patient in work.

#include "pharmacy/PharmacyEntryForm.h"

class frmPHEntry : public PharmacyEntryForm
{
    Q_OBJECT

public:
    explicit frmPHEntry(QWidget *parent = nullptr);

    /// Its columns (the request set), by name.
    static constexpr int colNumber = kRequestColumns.number;
    static constexpr int colCode = kRequestColumns.code;
    static constexpr int colDescription = kRequestColumns.description;
    static constexpr int colFrequency = kRequestColumns.frequency;
    static constexpr int colQuantity = kRequestColumns.quantity;
    static constexpr int colAmount = kRequestColumns.amount;
    static constexpr int colRemarks = kRequestColumns.remarks;
    static constexpr int colStat = kRequestColumns.stat;
};
