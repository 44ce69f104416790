#include "discharge/frmDischargeMenu.h"

#include "components/clsPatientSearch.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "startup/modStartComponents.h"

#include <QLineEdit>
#include <QLocale>

frmDischargeMenu::frmDischargeMenu(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDischargeMenu"));
    setWindowTitle(QStringLiteral("Room Transfer"));
    txtADMDate = ui::make<QLineEdit>(this, "txtADMDate");
    txtADMTime = ui::make<QLineEdit>(this, "txtADMTime");
    for (QLineEdit *box : {txtADMDate, txtADMTime})
        box->setReadOnly(true);
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Date admitted", txtADMDate, br, "Time admitted", txtADMTime }, st }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmDischargeMenu::Form_Load);
}

QString frmDischargeMenu::admissionDateText(const QDateTime &admitted)
{
    return QLocale::c().toString(admitted, QStringLiteral("MM/dd/yyyy"));
}

QString frmDischargeMenu::admissionTimeText(const QDateTime &admitted)
{
    return QLocale::c().toString(admitted, QStringLiteral("hh:mm:ss AP"));
}

void frmDischargeMenu::Form_Load()
{
    if (!modStart::PatientSearch)
        return;
    const QDateTime admitted = modStart::PatientSearch->Admission().AdmissionDate();
    txtADMDate->setText(admissionDateText(admitted));
    txtADMTime->setText(admissionTimeText(admitted));
}
