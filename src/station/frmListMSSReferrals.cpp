#include "station/frmListMSSReferrals.h"

frmListMSSReferrals::frmListMSSReferrals(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmListMSSReferrals"));
    setWindowTitle(QStringLiteral("List of MSS Referrals"));
    setEscapeCloses(true);
}
