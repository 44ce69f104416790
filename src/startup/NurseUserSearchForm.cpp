#include "startup/NurseUserSearchForm.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

NurseUserSearchForm::NurseUserSearchForm(const QString &name, const QString &heading, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(name);
    setWindowTitle(heading);

    lblHeading = ui::make<QLabel>(this, "lblHeading", heading);
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    lblHeading->setFont(headingFont);
    txtEmployeeID = ui::make<QLineEdit>(this, "txtEmployeeID");
    cmdSearch = ui::make<QPushButton>(this, "cmdSearch", "Search");
    txtEmployee = ui::make<QLineEdit>(this, "txtEmployee");
    txtEmployee->setReadOnly(true);
    fmeUsers = ui::make<QFrame>(this, "fmeUsers");
    fmeUsers->setFrameShape(QFrame::StyledPanel);
    fmeUsers->setVisible(false);
    grdUsers = ui::make<ui::FlexGrid>(this, "grdUsers");
    grdUsers->setMinimumSize(420, 160);

    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(ui::KeyHook::on(txtEmployeeID), &ui::KeyHook::KeyDown, this,
                &NurseUserSearchForm::txtEmployeeID_KeyDown);
}

void NurseUserSearchForm::txtEmployeeID_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Down && !grdUsers->TextMatrix(1, 1).isEmpty())
        grdUsers->setFocus();
}
