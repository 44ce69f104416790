/*
 * Looks up users of the current station and returns the one picked, or nothing. ask() shows the
 * form modally; a search fills the grid, and a double-click on a row stores that user in m_picked
 * and unloads the form. Form_Load empties m_picked, so leaving by Close gives the caller no user.
 */
#include "startup/frmUser.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "startup/modRights.h"
#include "startup/modStart.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmUser::frmUser(QWidget *parent) : NurseUserSearchForm(QStringLiteral("frmUser"), QStringLiteral("List Of Users"), parent)
{
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    using namespace ui::layout;
    Column {
        lblHeading,
        Row { grow(txtEmployeeID), cmdSearch, grow(txtEmployee, 2) },
        grow(Group(fmeUsers, Column { grow(grdUsers) })),
        Row { st, cmdClose },
    }.attachTo(this);

    // Despite its name, the slot runs on Enter, not on each key typed.
    ui::connect(txtEmployeeID, &QLineEdit::returnPressed, this, &frmUser::txtEmployeeID_KeyPress);
    ui::connect(cmdSearch, &QPushButton::clicked, this, &frmUser::cmdSearch_Click);
    ui::connect(grdUsers, &ui::FlexGrid::DblClick, this, &frmUser::grdUsers_DblClick);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmUser::cmdClose_Click);
    ui::connect(this, &ui::Form::Load, this, &frmUser::Form_Load);
}

std::optional<frmUser::User> frmUser::ask()
{
    frmUser picker;
    ui::showModal(picker);
    return picker.m_picked;
}

void frmUser::Form_Load()
{
    txtEmployee->clear();
    txtEmployeeID->clear();
    m_picked.reset();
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

void frmUser::SearchUsers()
{
    // No trap of its own: a failing search reaches the error boundary.
    if (modStart::SearchNurseUsers(*grdUsers, modStart::StationID, txtEmployeeID->text()) == 0) {
        // Nothing found: the disabled grid takes no double-click, so no row can be picked until a
        // search succeeds.
        grdUsers->setEnabled(false);
        return;
    }
    grdUsers->setEnabled(true);
    fmeUsers->setEnabled(true);
    fmeUsers->setVisible(true);
    // Comes last because a disabled widget, or one inside a disabled frame, can't take the focus.
    grdUsers->setFocus();
}

void frmUser::grdUsers_DblClick()
{
    const int row = grdUsers->Row();
    // Column 1 holds the code and column 2 the name. Both edits are set first because the pick is
    // read back from them.
    txtEmployeeID->setText(grdUsers->TextMatrix(row, 1));
    txtEmployee->setText(grdUsers->TextMatrix(row, 2));
    m_picked = User{txtEmployeeID->text(), txtEmployee->text()};
    ui::Forms::Unload(this);
}

void frmUser::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
