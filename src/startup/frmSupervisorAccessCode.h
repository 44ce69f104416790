#pragma once

#include "startup/SignInForm.h"
#include "startup/modStartDialogs.h"

#include <QString>

#include <optional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// A supervisor's consent to an exception: a second person signs with user
/// code and access code for the station in use and must hold the
/// supervisory right. One check per showing.
///
///     const auto approval = frmSupervisorAccessCode::ask();
///     if (!approval)
///         return; // no approval; the dialog has said why
class frmSupervisorAccessCode : public SignInForm
{
    Q_OBJECT

public:
    /// The supervisor who approved and the reason recorded for it: the one
    /// the supervisor typed, else "Allowed ".
    using Approval = modStart::SupervisorApproval;

    /// Shows the dialog once: the approval, or none when the supervisor
    /// closed it, was refused or the check failed.
    static std::optional<Approval> ask();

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

    std::optional<Approval> m_approval;
};
