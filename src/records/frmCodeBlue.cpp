#include "records/frmCodeBlue.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmCodeBlue::frmCodeBlue(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCodeBlue"));
    setWindowTitle(QStringLiteral("Code Blue Log"));
    txtPName = ui::make<QLineEdit>(this, "txtPName");
    txtIDNo = ui::make<QLineEdit>(this, "txtIDNo");
    txtHospNo = ui::make<QLineEdit>(this, "txtHospNo");
    txtRoom = ui::make<QLineEdit>(this, "txtRoom");
    txtAttending = ui::make<QLineEdit>(this, "txtAttending");
    for (QLineEdit *box : {txtPName, txtIDNo, txtHospNo, txtRoom, txtAttending})
        box->setReadOnly(true);
    setEscapeCloses(true);
    using namespace ui::layout;
    Column {
        Fields { "Patient", txtPName, br, "Adm. #", txtIDNo, br, "Hosp. #", txtHospNo, br, "Room", txtRoom, br,
                 "Attending", txtAttending },
        st,
    }.attachTo(this);
}

void frmCodeBlue::SetIDNo(const QString &value)
{
    txtIDNo->setText(value);
}

void frmCodeBlue::SetHospNo(const QString &value)
{
    txtHospNo->setText(value);
}

void frmCodeBlue::SetRoom(const QString &value)
{
    txtRoom->setText(value);
}

void frmCodeBlue::SetAttending(const QString &value)
{
    txtAttending->setText(value);
}

void frmCodeBlue::SetPName(const QString &value)
{
    txtPName->setText(value);
}
