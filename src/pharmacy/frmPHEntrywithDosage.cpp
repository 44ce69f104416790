/*
 * Sets up the shared pharmacy entry form with the dosage columns and the variant item rules.
 */
#include "pharmacy/frmPHEntrywithDosage.h"

frmPHEntrywithDosage::frmPHEntrywithDosage(QWidget *parent)
    : PharmacyEntryForm(QStringLiteral("frmPHEntrywithDosage"), QStringLiteral("Pharmacy Request Entry"),
                        kDosageColumns, parent, kVariantItemRules)
{
}
