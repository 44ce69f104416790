#include "pharmacy/PharmacyEntryForm.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

PharmacyEntryForm::PharmacyEntryForm(const QString &formName, const QString &caption, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(formName);
    setWindowTitle(caption);
    txtIdNum = ui::make<QLineEdit>(this, "txtIdNum");
    txtIdNum->setReadOnly(true);
    txtHospNum = ui::make<QLineEdit>(this, "txtHospNum");
    txtHospNum->setReadOnly(true);
    lvwDepartments = ui::make<ui::ListView>(this, "lvwDepartments");
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Adm. #", txtIdNum, br, "Hosp. #", txtHospNum }, lvwDepartments }.attachTo(this);
}

void PharmacyEntryForm::setIdNum(const QString &idNum)
{
    m_idNum = idNum;
    txtIdNum->setText(idNum);
}

void PharmacyEntryForm::setHospNum(const QString &hospNum)
{
    m_hospNum = hospNum;
    txtHospNum->setText(hospNum);
}
