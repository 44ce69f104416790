#pragma once

#include "platform/ui/Forms.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class CheckListBox;
class FlexGrid;
} // namespace ui

/// The user-rights editor ("Add / Edit User Rights "): search a nurse user,
/// pick one, tick the rights from the catalogue and save them under a
/// re-validated user. The editor stays open for the next user.
class frmUserRights : public ui::Form
{
    Q_OBJECT

public:
    explicit frmUserRights(QWidget *parent = nullptr);

    QLabel *lblHeading = nullptr;
    QGroupBox *fraSearch = nullptr;
    /// The search text, and the picked user's code.
    QLineEdit *txtEmployeeID = nullptr;
    QPushButton *cmdSearch = nullptr;
    /// The picked user's name.
    QLineEdit *txtEmployee = nullptr;
    QFrame *fmeUsers = nullptr;
    ui::FlexGrid *grdUsers = nullptr;
    QGroupBox *fraRights = nullptr;
    /// One item per right of the catalogue: the description, 120 blanks and
    /// the code, so that the code lies beyond what the list shows.
    ui::CheckListBox *lstRights = nullptr;
    QCheckBox *chkSelectAll = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    void txtEmployeeID_KeyDown(int &key, int shift);
    void grdUsers_DblClick();
    void grdUsers_KeyPress(int &keyAscii);
    void chkSelectAll_Click(bool ticked);
    void cmdSave_Click();
    void cmdClose_Click();

    /// The code of a rights-list item: its last two characters, trimmed.
    static QString rightCode(const QString &item);

private:
    void SearchUsers();
    void LoadRightsList();
    void LoadUserRights();
    void ClearRightTicks();
    void pickUser();
};
