#pragma once

// The login dialog of the current-user component.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class clscurrentuser;

/// Asks for the employee code and access code. In Login mode it opens the
/// connection and logs the nurse in, allowing a few attempts; in Recheck mode
/// it asks the logged-in nurse for the access code once more (one attempt,
/// no message of its own: the caller words a refusal).
class frmLogin : public ui::Form
{
    Q_OBJECT

public:
    enum class Mode { Login, Recheck };

    frmLogin(clscurrentuser &user, Mode mode, QWidget *parent = nullptr);

    QLabel *lblServer = nullptr;
    QLineEdit *txtEmployeeCode = nullptr;
    QLineEdit *txtAccessCode = nullptr;
    QLabel *lblServerPassword = nullptr;
    /// Only for a SQL Server that asks for a password of its own.
    QLineEdit *txtServerPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    /// Refused attempts after which the login dialog gives up.
    static constexpr int MaxAttempts = 3;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void refuse(const QString &message);

    clscurrentuser &m_user;
    Mode m_mode;
    int m_attempts = 0;
};
