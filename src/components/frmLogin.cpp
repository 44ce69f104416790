#include "components/frmLogin.h"

#include "components/clscurrentuser.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(clscurrentuser &user, Mode mode, QWidget *parent)
    : QDialog(parent), m_user(user), m_mode(mode)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(mode == Mode::Login ? QStringLiteral("Nursing Station - Log In")
                                       : QStringLiteral("Confirm Access Code"));

    lblServer = new QLabel(this);
    lblServer->setObjectName(QStringLiteral("lblServer"));
    txtEmployeeCode = new QLineEdit(this);
    txtEmployeeCode->setObjectName(QStringLiteral("txtEmployeeCode"));
    txtAccessCode = new QLineEdit(this);
    txtAccessCode->setObjectName(QStringLiteral("txtAccessCode"));
    txtAccessCode->setEchoMode(QLineEdit::Password);
    lblServerPassword = new QLabel(QStringLiteral("Server Password"), this);
    lblServerPassword->setObjectName(QStringLiteral("lblServerPassword"));
    txtServerPassword = new QLineEdit(this);
    txtServerPassword->setObjectName(QStringLiteral("txtServerPassword"));
    txtServerPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Employee Code"), txtEmployeeCode);
    fields->addRow(QStringLiteral("Access Code"), txtAccessCode);
    fields->addRow(lblServerPassword, txtServerPassword);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblServer);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // A server password is asked only where the configured SQL Server login
    // needs one; the embedded database and trusted logins need none.
    const db::ConnectionSettings settings = sys::connectionSettings();
    const bool odbc = settings.isOdbc();
    const bool needsServerPassword = mode == Mode::Login && odbc
        && settings.odbcConnectionString.contains(QLatin1String("UID="), Qt::CaseInsensitive);
    lblServerPassword->setVisible(needsServerPassword);
    txtServerPassword->setVisible(needsServerPassword);
    lblServer->setText(QStringLiteral("Server: ") + clscurrentuser::serverNameOf(settings));

    if (mode == Mode::Recheck) {
        txtEmployeeCode->setText(user.EmployeeCode());
        txtEmployeeCode->setReadOnly(true);
        lblServer->setText(user.employeename());
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    // Enter in the code box moves on to the access code, Enter in the access
    // code logs in, as the nurses are used to.
    connect(txtEmployeeCode, &QLineEdit::returnPressed, txtAccessCode, qOverload<>(&QWidget::setFocus));
    connect(txtAccessCode, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
}

void frmLogin::cmdOK_Click()
{
    const QString code = txtEmployeeCode->text().trimmed();
    const QString accessCode = txtAccessCode->text();

    if (m_mode == Mode::Recheck) {
        bool matches = false;
        try {
            matches = m_user.isAccessCodeOf(code, accessCode);
        } catch (const db::DbError &error) {
            ui::MsgBox(error.description(), ui::vbCritical, QStringLiteral("Warning"));
        }
        txtAccessCode->clear();
        done(matches ? Accepted : Rejected);
        return;
    }

    if (code.isEmpty() || accessCode.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter your employee code and access code."), ui::vbInformation,
                   QStringLiteral("Notification"));
        (code.isEmpty() ? txtEmployeeCode : txtAccessCode)->setFocus();
        return;
    }

    bool accepted = false;
    try {
        accepted = m_user.login(code, accessCode, txtServerPassword->text());
    } catch (const std::exception &error) {
        txtServerPassword->clear();
        const auto *dbError = dynamic_cast<const db::DbError *>(&error);
        ui::MsgBox(QStringLiteral("Cannot connect to the database.\r\n\r\n")
                       + (dbError ? dbError->description() : QString::fromUtf8(error.what())),
                   ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    txtServerPassword->clear();
    txtAccessCode->clear();
    if (accepted) {
        accept();
        return;
    }
    refuse(QStringLiteral("Invalid employee code or access code."));
}

void frmLogin::refuse(const QString &message)
{
    ++m_attempts;
    ui::MsgBox(message, ui::vbInformation, QStringLiteral("Notification"));
    if (m_attempts >= MaxAttempts) {
        reject();
        return;
    }
    txtAccessCode->setFocus();
}

void frmLogin::cmdCancel_Click()
{
    txtAccessCode->clear();
    txtServerPassword->clear();
    reject();
}
