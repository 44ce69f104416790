/*
 * Sets up the shared pharmacy entry form with the request columns.
 */
#include "pharmacy/frmPHEntry.h"

frmPHEntry::frmPHEntry(QWidget *parent)
    : PharmacyEntryForm(QStringLiteral("frmPHEntry"), QStringLiteral("Pharmacy Request Entry"),
                        kRequestColumns, parent)
{
}
