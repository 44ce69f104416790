#pragma once

#include "startup/SignInForm.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// The re-validation of the nurse who acts: before a save, a posting, a
/// cancellation or a revocation, the nurse at the keyboard signs with user
/// code and access code for the station in use. One attempt per showing.
/// Steps show it through modUserChecks::sign(), which hands back the signer.
///
/// The dialog also leaves its answer in modStart::ValidatedUserID,
/// ValidatedUserName and, for a cancellation, TransactionReason, where the
/// steps of the records, requests, results, charges, pharmacy, returns and
/// discharge that still show it themselves read it.
class frmTransaction_UserValidation : public SignInForm
{
    Q_OBJECT

public:
    explicit frmTransaction_UserValidation(QWidget *parent = nullptr);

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
    bool ValidateUser();
    void closeDialog();

    /// The showing ended in a completed signing.
    bool m_signed = false;
};
