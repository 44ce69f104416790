#pragma once

// The pharmacy request entry with the route of each medicine, for hospitals
// that record it (setting NurseShowRoute).

#include "pharmacy/PharmacyEntryForm.h"

class frmPHEntrywithRouting : public PharmacyEntryForm
{
    Q_OBJECT

public:
    explicit frmPHEntrywithRouting(QWidget *parent = nullptr);

    /// The item's route as the item master keeps it; empty for an item
    /// without a route or without a master row.
    QString Get_Route(const QString &itemID) const;

protected:
    void fillItemLine(Line &line, const QString &code) override;
};
