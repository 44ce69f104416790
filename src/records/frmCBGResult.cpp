#include "records/frmCBGResult.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>

frmCBGResult::frmCBGResult(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCBGResult"));
    setWindowTitle(QStringLiteral("CBG Result  Entry"));
    lblPatient = ui::make<QLabel>(this, "lblPatient");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    setCancelButton(cmdClose);
    using namespace ui::layout;
    Column { lblPatient, Row { st, cmdClose } }.attachTo(this);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    ui::connect(this, &ui::Form::Load, this, &frmCBGResult::Form_Load);
}

void frmCBGResult::Form_Load()
{
    setWindowTitle(QStringLiteral("CBG Result  Entry - ") + PName + u'(' + RefNo + u')');
    lblPatient->setText(PName + QStringLiteral("  ") + HospNo + QStringLiteral(" / ") + IDNo);
}
