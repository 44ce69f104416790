#pragma once

#include "startup/SignInForm.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// A supervisor's consent to an exception: a second person signs with user
/// code and access code for the station in use and must hold the
/// supervisory right. One check per showing.
///
///     ui::showModal(ui::form<frmSupervisorAccessCode>());
///     if (modStart::SupervisorID.trimmed().isEmpty())
///         return; // no approval; the dialog has said why
///
/// An approval leaves the supervisor's code in modStart::SupervisorID, the
/// name in ValidatedUserName and "Allowed " in TransactionReason.
class frmSupervisorAccessCode : public SignInForm
{
    Q_OBJECT

public:
    explicit frmSupervisorAccessCode(QWidget *parent = nullptr);

    /// "OK" and "Close".
    std::array<QPushButton *, 2> cmdOption{};
    /// The reason, with the credit-memo remarks to pick from beside it.
    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *Command1 = nullptr;

    void Form_Load();
    void Command1_Click();
    void cmdOption_Click(int Index);

protected:
    void signIn() override { check(); }
    void abandon() override { cmdOption_Click(1); }

private:
    void check();
};
