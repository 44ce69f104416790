#include "startup/frmTransaction_UserValidation.h"

#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/frmCMRemarks.h"
#include "startup/modStart.h"
#include "startup/modValidation.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>


frmTransaction_UserValidation::frmTransaction_UserValidation(QWidget *parent)
    : SignInForm(QStringLiteral("frmTransaction_UserValidation"),
                 {QStringLiteral("Access Code Entry"), QStringLiteral("Please sign in to validate user..."),
                  QStringLiteral("User Code / ID"), QStringLiteral("User Password")},
                 parent)
{
    fraRemarks = ui::make<QGroupBox>(this, "fraRemarks", "Reason for this transaction");
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    // Tab moves on to the buttons, as everywhere in the sign-in.
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setMinimumHeight(70);
    Command1 = ui::make<QPushButton>(this, "Command1", "...");
    Command1->setToolTip(QStringLiteral("Search CM Remarks"));
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "OK");

    using namespace ui::layout;
    Column {
        lblHeading[0],
        lblHeading[1],
        Fields { lblHeading[2], txtUserID, br, lblHeading[3], txtAccessCode },
        Group(fraRemarks, Row { grow(txtRemarks), Column { Command1, st } }),
        Row { st, cmdOK },
    }.attachTo(this);
    // The dialog takes the height of what it shows: the reason only when it
    // is asked.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmTransaction_UserValidation::cmdOK_Click);
    ui::connect(Command1, &QPushButton::clicked, this, &frmTransaction_UserValidation::Command1_Click);
    ui::connect(this, &ui::Form::Load, this, &frmTransaction_UserValidation::Form_Load);
}

std::optional<modUserChecks::Signer> frmTransaction_UserValidation::ask(bool cancellation)
{
    frmTransaction_UserValidation validation;
    if (cancellation)
        validation.PostOrCancel = 1;
    ui::showModal(validation);
    if (validation.m_fault)
        std::rethrow_exception(validation.m_fault);
    return validation.m_answer;
}

void frmTransaction_UserValidation::Form_Load()
{
    m_answer.reset();
    const bool cancellation = PostOrCancel != 0;
    fraRemarks->setEnabled(cancellation);
    fraRemarks->setVisible(cancellation);
    txtUserID->setFocus();
}

void frmTransaction_UserValidation::abandon()
{
    m_answer.reset();
    closeDialog();
}

bool frmTransaction_UserValidation::ValidateUser(QString &name)
{
    return modStart::ValidateUserForStation(txtUserID->text(), txtAccessCode->text(), name);
}

void frmTransaction_UserValidation::cmdOK_Click()
{
    using namespace modStart;
    // Nothing typed is nobody to refuse: the showing ends unsigned, as
    // Escape ends it, and the caller asks its own question.
    if (txtUserID->text().trimmed().isEmpty() && txtAccessCode->text().trimmed().isEmpty()) {
        abandon();
        return;
    }
    bool valid = false;
    QString name;
    try {
        valid = ValidateUser(name);
    } catch (const std::exception &error) {
        m_answer.reset();
        // A fault of the database goes to the step that asked, which stops:
        // asking the nurse to sign again would only meet it again.
        if (ui::isDatabaseFault(error)) {
            m_fault = std::current_exception();
            closeDialog();
            return;
        }
        // The check itself failed (no procedure): reported, and the caller
        // finds no validated user.
        ShowError(error);
        m_answer.reset();
        closeDialog();
        return;
    }
    if (!valid) {
        ui::MsgBox(QStringLiteral("Unauthorized user for this department(") + StationID + QLatin1Char('-')
                       + StationName.trimmed() + QLatin1Char(')'),
                   ui::vbInformation, QStringLiteral("Notification"));
        m_answer.reset();
        closeDialog();
        return;
    }
    const QString code = txtUserID->text().trimmed();
    if (PostOrCancel != 1) {
        m_answer = modUserChecks::Signer{code, name, {}};
        closeDialog();
        return;
    }
    if (IsAllowEntryOfReasonForCancellation) {
        if (!IsReasonLongEnough(txtRemarks->toPlainText())) {
            ui::MsgBox(QStringLiteral("Please enter more than 5 letters."), ui::vbCritical,
                       QStringLiteral("Notification"));
            txtRemarks->setFocus();
            return;
        }
    }
    m_answer = modUserChecks::Signer{code, name, ReasonAsRecorded(txtRemarks->toPlainText())};
    closeDialog();
}

void frmTransaction_UserValidation::Command1_Click()
{
    frmCMRemarks::PickInto(*txtRemarks);
}

void frmTransaction_UserValidation::closeDialog()
{
    ui::Forms::Unload(this);
}

void frmTransaction_UserValidation::closeEvent(QCloseEvent *event)
{
    ui::Form::closeEvent(event);
    if (!event->isAccepted())
        return;
    // Closed by its window before a completed signing (after a reason found
    // too short, say): abandoned, as Escape is; a completed signing set its
    // answer just before.
    PostOrCancel = 0;
}
