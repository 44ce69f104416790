#include "startup/frmUser.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "startup/modRights.h"
#include "startup/modStart.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmUser::frmUser(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("List Of Users"));

    lblHeading = ui::make<QLabel>(this, "lblHeading", "List Of Users");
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
    grdUsers = ui::make<ui::FlexGrid>(this, "grdUsers");
    grdUsers->setMinimumSize(420, 200);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        lblHeading,
        Row { grow(txtEmployeeID), cmdSearch, grow(txtEmployee, 2) },
        grow(Group(fmeUsers, Column { grow(grdUsers) })),
        Row { st, cmdClose },
    }.attachTo(this);
    fmeUsers->setVisible(false);

    ui::KeyHook::preview(this)->setSwallowApostrophe(true);
    ui::connect(ui::KeyHook::on(txtEmployeeID), &ui::KeyHook::KeyDown, this, &frmUser::txtEmployeeID_KeyDown);
    ui::connect(txtEmployeeID, &QLineEdit::returnPressed, this, &frmUser::txtEmployeeID_KeyPress);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmUser::cmdSearch_Click);
    ui::connect(grdUsers, &ui::FlexGrid::DblClick, this, &frmUser::grdUsers_DblClick);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmUser::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmUser::Form_Load);
}

void frmUser::Form_Load()
{
    txtEmployee->clear();
    txtEmployeeID->clear();
    modStart::SelectedUserCode.clear();
    modStart::SelectedUserName.clear();
}

void frmUser::txtEmployeeID_KeyPress()
{
    fmeUsers->setVisible(true);
    SearchUsers();
}

void frmUser::cmdSearch_Click()
{
    SearchUsers();
}

void frmUser::txtEmployeeID_KeyDown(int &key, int shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Down && !grdUsers->TextMatrix(1, 1).isEmpty())
        grdUsers->setFocus();
}

void frmUser::SearchUsers()
{
    // No trap of its own: a failing search reaches the error boundary.
    if (modStart::SearchNurseUsers(*grdUsers, modStart::StationID, txtEmployeeID->text()) == 0) {
        grdUsers->setEnabled(false);
        return;
    }
    grdUsers->setEnabled(true);
    fmeUsers->setEnabled(true);
    fmeUsers->setVisible(true);
    grdUsers->setFocus();
}

void frmUser::grdUsers_DblClick()
{
    const int row = grdUsers->Row();
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    modStart::SelectedUserCode = txtEmployeeID->text();
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    modStart::SelectedUserName = txtEmployee->text();
    ui::Forms::Unload(this);
}

void frmUser::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
