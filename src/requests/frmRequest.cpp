#include "requests/frmRequest.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>

frmRequest::frmRequest(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequest"));
    txtDept = ui::make<QLineEdit>(this, "txtDept");
    txtDept->setReadOnly(true);
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { Fields { "Department", txtDept }, st }.attachTo(this);
}
