#include "pharmacy/frmPharmacyRequest.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QPushButton>

frmPharmacyRequest::frmPharmacyRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPharmacyRequest"));
    cmdRequestEntry = ui::make<QPushButton>(this, "cmdRequestEntry", "Request Entry");
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { cmdRequestEntry, st }.attachTo(this);
    ui::connect(cmdRequestEntry, &QPushButton::clicked, this, &frmPharmacyRequest::cmdRequestEntry_Click);
}

void frmPharmacyRequest::SetRevenue(const QString &revenue)
{
    m_revenue = revenue;
    setWindowTitle(revenue == QLatin1String("CS") ? QStringLiteral("Supplies Menu")
                                                  : QStringLiteral("Pharmacy Menu"));
}

void frmPharmacyRequest::cmdRequestEntry_Click()
{
    if (OpenRequestEntry)
        OpenRequestEntry(m_revenue);
}
