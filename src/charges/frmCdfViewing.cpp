#include "charges/frmCdfViewing.h"

#include "lookups/LookupValues.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QPushButton>

frmCdfViewing::frmCdfViewing(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCdfViewing"));
    setWindowTitle(QStringLiteral("CDF Details"));
    auto figure = [this](const char *name) {
        auto *box = ui::make<QLineEdit>(this, name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        return box;
    };
    txtHospBill = figure("txtHospBill");
    txtTotalCDF = figure("txtTotalCDF");
    txtPaidCDF = figure("txtPaidCDF");
    txtCDFBalance = figure("txtCDFBalance");
    txtNetHospBill = figure("txtNetHospBill");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { Fields { "Hospital Bill", txtHospBill, br, "Total CDF", txtTotalCDF, br, "Paid CDF", txtPaidCDF, br,
                      "CDF Balance", txtCDFBalance, br, "Net Hospital Bill", txtNetHospBill },
             Row { st, cmdClose } }
        .attachTo(this);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmCdfViewing::setFigures(const modCDF::CdfFigures &figures)
{
    m_figures = figures;
    txtHospBill->setText(lookups::formatAmount(figures.HospBill));
    txtTotalCDF->setText(lookups::formatAmount(figures.TotalCDF));
    txtPaidCDF->setText(lookups::formatAmount(figures.PaidCDF));
    txtCDFBalance->setText(lookups::formatAmount(figures.CDFBalance));
    txtNetHospBill->setText(lookups::formatAmount(figures.NetHospBill));
}
