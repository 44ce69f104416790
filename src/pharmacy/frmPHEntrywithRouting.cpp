#include "pharmacy/frmPHEntrywithRouting.h"

frmPHEntrywithRouting::frmPHEntrywithRouting(QWidget *parent)
    : PharmacyEntryForm(QStringLiteral("frmPHEntrywithRouting"), QStringLiteral("Pharmacy Request Entry"),
                        kRequestColumns, parent)
{
}
