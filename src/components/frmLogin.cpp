#include "components/frmLogin.h"

#include "components/clscurrentuser.h"
#include "platform/db/DbError.h"
#include "platform/db/StandInDatabase.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

/// What the nurse is told when the log-on did not reach the database: which
/// way the server's log-on failed, in words she can act on (the driver's
/// words go to the program log).
QString logOnFailureWords(const db::DbError *error, const std::exception &raised, const QString &server)
{
    const QString detail = error ? error->detail() : QString();
    const auto was = [&detail](const char *kind) {
        return detail.startsWith(QStringLiteral("Log-on failure: ") + QLatin1String(kind));
    };
    if (was("wrong login"))
        return QStringLiteral("The database server refused the login (the login name or the server password is wrong). "
                              "Check the server password, or call IT.");
    if (was("no answer"))
        return QStringLiteral("The database server %1 does not answer. Please call IT.").arg(server);
    if (was("refused"))
        return QStringLiteral("The database server %1 refuses the connection. Please call IT.").arg(server);
    if (was("unknown host"))
        return QStringLiteral("The database server's name %1 is not known on the network. Please call IT.").arg(server);
    if (was(""))
        return QStringLiteral("The database server %1 could not be reached. Please call IT.").arg(server);
    // The station's own database file: its words name the file and what to do.
    return error ? error->description() : QString::fromUtf8(raised.what());
}

} // namespace

frmLogin::frmLogin(clscurrentuser &user, Mode mode, QWidget *parent)
    : ui::Form(parent), m_user(user), m_mode(mode)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(mode == Mode::Login ? ui::programName() + QStringLiteral(" - Log In")
                                       : QStringLiteral("Confirm Access Code"));

    lblServer = ui::make<QLabel>(this, "lblServer");
    txtEmployeeCode = ui::make<QLineEdit>(this, "txtEmployeeCode");
    txtAccessCode = ui::make<QLineEdit>(this, "txtAccessCode");
    txtAccessCode->setEchoMode(QLineEdit::Password);
    lblServerPassword = ui::make<QLabel>(this, "lblServerPassword", "Server Password");
    txtServerPassword = ui::make<QLineEdit>(this, "txtServerPassword");
    txtServerPassword->setEchoMode(QLineEdit::Password);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "Cancel");

    using namespace ui::layout;
    Column {
        lblServer,
        Fields {
            "Employee Code", txtEmployeeCode, br,
            "Access Code", txtAccessCode, br,
            lblServerPassword, txtServerPassword,
        },
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);
    // No default button: Enter in the employee code moves on to the access
    // code (below). Escape cancels.
    setCancelButton(cmdCancel);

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

    ui::connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
    // Enter in the code box moves on to the access code; Enter in the access
    // code, or in the server password below it, logs in, as the nurses are
    // used to.
    ui::connect(txtEmployeeCode, &QLineEdit::returnPressed, this, [this] { txtAccessCode->setFocus(); },
                "frmLogin.txtEmployeeCode_KeyPress");
    ui::connect(txtAccessCode, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
    ui::connect(txtServerPassword, &QLineEdit::returnPressed, this, &frmLogin::cmdOK_Click);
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
            // A check that could not run is a refused recheck, never a pass.
            // A busy or lost database is told by the one error boundary, in
            // the words every window uses for it.
            if (error.fault() != db::DbError::Fault::None)
                ui::reportException(QStringLiteral("frmLogin.cmdOK"), std::current_exception());
            else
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
        // A server that is slow to answer, or silent, shows as the program
        // connecting to it, with the seconds and their bound, and the box's
        // own Cancel (or Escape) gives the attempt up.
        const ui::DatabaseWait::Connecting connecting(clscurrentuser::serverNameOf(sys::connectionSettings()), cmdCancel);
        accepted = m_user.login(code, accessCode, txtServerPassword->text());
    } catch (const std::exception &error) {
        // The server password is not kept after a failed connection, and the
        // nurse reads why the database could not be reached.
        txtServerPassword->clear();
        const auto *dbError = dynamic_cast<const db::DbError *>(&error);
        // Given up by the nurse: back to the log-on box, her codes in it.
        if (dbError && dbError->fault() == db::DbError::Fault::Stopped) {
            txtAccessCode->setFocus();
            return;
        }
        // The nurse reads what to do; the driver's own words are in the
        // program log already, with which way the log-on failed.
        ui::MsgBox(QStringLiteral("Cannot connect to the database.\r\n\r\n")
                       + logOnFailureWords(dbError, error, clscurrentuser::serverNameOf(sys::connectionSettings())),
                   ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    txtServerPassword->clear();
    txtAccessCode->clear();
    if (accepted) {
        // A demo hospital this log-on (or one refused before it) built anew
        // in place of a damaged file or another build's is told once: what
        // she entered before is only in the copy kept beside it.
        const db::ConnectionSettings opened = m_user.sqlconnection().settings();
        if (!opened.isOdbc()) {
            const QString replaced = db::takeReplacedDemoNotice(opened.sqliteFile);
            if (!replaced.isEmpty())
                ui::MsgBox(replaced, ui::vbInformation, QStringLiteral("Notification"));
        }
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
