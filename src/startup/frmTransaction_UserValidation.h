#pragma once

#include "startup/SignInForm.h"
#include "startup/modUserChecks.h"

#include <exception>
#include <optional>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// The re-validation of the nurse who acts: before a save, a posting, a
/// cancellation or a revocation, the nurse at the keyboard signs with user
/// code and access code for the station in use. One attempt per showing.
/// Steps show it through modUserChecks::sign(), which hands back the signer;
/// the dialog answers that one caller (ask) and writes no global.
class frmTransaction_UserValidation : public SignInForm
{
    Q_OBJECT

public:
    explicit frmTransaction_UserValidation(QWidget *parent = nullptr);

    /// One showing: the nurse who signed (with her reason for a
    /// cancellation), or none when she abandoned it or was refused. A fault
    /// of the database met by the check (a wait past its bound, a lost
    /// connection) ends the showing and is raised here: the step that asked
    /// stops, and the error boundary tells it once.
    static std::optional<modUserChecks::Signer> ask(bool cancellation);

    /// 0 posting (the default), 1 cancellation. Back to 0 when the dialog
    /// closes, so a caller that cancels sets it before every showing.
    qint16 PostOrCancel = 0;

    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *cmdOK = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void Command1_Click();

protected:
    void signIn() override { cmdOK_Click(); }
    void abandon() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool ValidateUser(QString &name);
    void closeDialog();

    /// The showing's answer: set only by a completed signing.
    std::optional<modUserChecks::Signer> m_answer;
    /// The database fault that ended the showing, raised by ask().
    std::exception_ptr m_fault;
};
