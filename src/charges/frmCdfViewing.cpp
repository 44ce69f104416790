/*
 * Shows five fund figures in read-only boxes, with a button to close the window. It computes
 * nothing: the figures come from modCDF::LastFigures, shared state that a fund computation must
 * have filled beforehand, as Post Charges does with ComputeCDF before it enables its CDF button.
 * The constructor builds the empty boxes, and Form_Load fills them through AmountText.
 */
#include "charges/frmCdfViewing.h"

#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

frmCdfViewing::frmCdfViewing(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCdfViewing"));
    setWindowTitle(QStringLiteral("CDF"));
    fraDetails = ui::make<QGroupBox>(this, "fraDetails");
    fraDetails->setTitle(QStringLiteral("CDF Details"));
    auto figure = [this](const char *name) {
        auto *box = ui::make<QLineEdit>(this, name);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(ui::twipsToPixelsX(1800));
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
    Column { Group(fraDetails, Fields { "Hospital Bill :", txtHospBill, br, "Total CDF :", txtTotalCDF, br,
                                        "Utilized CDF :", txtPaidCDF, br, "CDF Balance :", txtCDFBalance, br,
                                        "Net Hospital Bill After CDF :", txtNetHospBill }),
             Row { st, cmdClose } }
        .attachTo(this);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { close(); }, QStringLiteral("frmCdfViewing.cmdClose"));
    // Filling waits for Load because the window may be built before the figures it should show are
    // computed.
    ui::connect(this, &ui::Form::Load, this, &frmCdfViewing::Form_Load);
}

QString frmCdfViewing::AmountText(double amount)
{
    // The sign is dropped before formatting so that parentheses can stand in for the minus.
    const QString digits = ui::formatNumber(std::fabs(amount), QStringLiteral("###,###,###,##0.00"));
    // Tests the rounded text as well as the sign: -0.004 formats as 0.00 and stays plain, not
    // (0.00).
    return amount < 0 && digits != QLatin1String("0.00") ? u'(' + digits + u')' : digits;
}

void frmCdfViewing::Form_Load()
{
    const modCDF::CdfFigures &figures = modCDF::LastFigures;
    txtHospBill->setText(AmountText(figures.HospBill));
    txtTotalCDF->setText(AmountText(figures.TotalCDF));
    txtPaidCDF->setText(AmountText(figures.PaidCDF));
    txtCDFBalance->setText(AmountText(figures.CDFBalance));
    txtNetHospBill->setText(AmountText(figures.NetHospBill));
}
