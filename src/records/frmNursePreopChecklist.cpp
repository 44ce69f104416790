#include "records/frmNursePreopChecklist.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

frmNursePreopChecklist::frmNursePreopChecklist(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmNursePreopChecklist"));
    setWindowTitle(QStringLiteral("Nurse's Pre-Operative Checklist"));
    setEscapeCloses(true);
    for (int i = 0; i < int(txtPx.size()); ++i)
        txtPx[i] = ui::make<QLineEdit>(this, QStringLiteral("txtPx(%1)").arg(i));
    using namespace ui::layout;
    Column { Fields { "Patient:", txtPx[0], br, "Room:", txtPx[3] }, st }.attachTo(this);
}
