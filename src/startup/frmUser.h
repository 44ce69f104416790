#pragma once

#include "platform/ui/Forms.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The picker of nurse users ("List Of Users"): search, then a double-click
/// on a user picks it. The caller reads modStart::SelectedUserCode and
/// SelectedUserName afterwards; an empty code means nothing was picked.
class frmUser : public ui::Form
{
    Q_OBJECT

public:
    explicit frmUser(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QLineEdit *txtEmployeeID = nullptr;
    QPushButton *cmdSearch = nullptr;
    QLineEdit *txtEmployee = nullptr;
    QFrame *fmeUsers = nullptr;
    ui::FlexGrid *grdUsers = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    void txtEmployeeID_KeyPress();
    void txtEmployeeID_KeyDown(int &key, int shift);
    void grdUsers_DblClick();
    void cmdClose_Click();

private:
    void SearchUsers();
};
