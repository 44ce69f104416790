#include "records/frmLevelCare.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmLevelCare::frmLevelCare(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLevelCare"));
    setWindowTitle(QStringLiteral("Level of Care"));
    txtID = ui::make<QLineEdit>(this, "txtID");
    txtRoomID = ui::make<QLineEdit>(this, "txtRoomID");
    for (QLineEdit *box : {txtID, txtRoomID})
        box->setReadOnly(true);
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Adm. #", txtID, br, "Room", txtRoomID }, st }.attachTo(this);
}

void frmLevelCare::SetID(const QString &value)
{
    txtID->setText(value);
}

void frmLevelCare::SetRoomID(const QString &value)
{
    txtRoomID->setText(value);
}
