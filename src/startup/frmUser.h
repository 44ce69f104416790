#pragma once

#include "startup/NurseUserSearchForm.h"

/// The picker of nurse users ("List Of Users"): search, then a double-click
/// on a user picks it. The caller reads modStart::SelectedUserCode and
/// SelectedUserName afterwards; an empty code means nothing was picked.
class frmUser : public NurseUserSearchForm
{
    Q_OBJECT

public:
    explicit frmUser(QWidget *parent = nullptr);

    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    void txtEmployeeID_KeyPress();
    void grdUsers_DblClick();
    void cmdClose_Click();

private:
    void SearchUsers();
};
