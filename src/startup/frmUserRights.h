#pragma once

#include "startup/NurseUserSearchForm.h"
#include "platform/ui/WindowWork.h"

class QCheckBox;
class QGroupBox;

namespace ui {
class CheckListBox;
}

/// The user-rights editor ("Add / Edit User Rights "): search a nurse user,
/// pick one, tick the rights from the catalogue and save them under a
/// re-validated user. The editor stays open for the next user.
class frmUserRights : public NurseUserSearchForm
{
    Q_OBJECT

public:
    explicit frmUserRights(QWidget *parent = nullptr);

    QGroupBox *fraSearch = nullptr;
    QGroupBox *fraRights = nullptr;
    /// One item per right of the catalogue: the description, 120 blanks and
    /// the code, so that the code lies beyond what the list shows.
    ui::CheckListBox *lstRights = nullptr;
    QCheckBox *chkSelectAll = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    void grdUsers_DblClick();
    void grdUsers_KeyPress(int &keyAscii);
    void chkSelectAll_Click(bool ticked);
    void cmdSave_Click();
    void cmdClose_Click();

    /// The code of a rights-list item: its last two characters, trimmed.
    static QString rightCode(const QString &item);
    /// The editor as the workspace opens it: the logged-in nurse gives the
    /// access code again first; a wrong one is refused ("Invalid Password.").
    static void ShowForLoggedInNurse();

private:
    void SearchUsers();
    void LoadRightsList();
    void LoadUserRights();
    void ClearRightTicks();
    void pickUser();

    /// The window's saves.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveRights = m_work.declareSave(QStringLiteral("STATION..spNurse_SaveUserRights"));
};
