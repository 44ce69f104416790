#pragma once

#include "startup/NurseUserSearchForm.h"

#include <QString>

#include <optional>

/// The picker of nurse users ("List Of Users"): search, then a double-click
/// on a user picks it.
///
///     if (const auto user = frmUser::ask())
///         txtCode->setText(user->code);
class frmUser : public NurseUserSearchForm
{
    Q_OBJECT

public:
    struct User
    {
        QString code;
        QString name;
    };

    /// Shows the picker once: the user double-clicked, or none when it was
    /// closed without a pick.
    static std::optional<User> ask();

    explicit frmUser(QWidget *parent = nullptr);

    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdSearch_Click();
    void txtEmployeeID_KeyPress();
    void grdUsers_DblClick();
    void cmdClose_Click();

private:
    void SearchUsers();

    std::optional<User> m_picked;
};
