#include "pharmacy/frmPharmacyRequest.h"

#include "platform/ui/Layout.h"

frmPharmacyRequest::frmPharmacyRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPharmacyRequest"));
    setEscapeCloses(true);
}

void frmPharmacyRequest::SetRevenue(const QString &revenue)
{
    m_revenue = revenue;
    setWindowTitle(revenue == QLatin1String("CS") ? QStringLiteral("Supplies Menu")
                                                  : QStringLiteral("Pharmacy Menu"));
}
