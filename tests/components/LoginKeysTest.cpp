// The keyboard on the login dialog, and the program's name in its caption.

#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the login dialog by keyboard and checks which keys move the focus, log the nurse in or
// cancel. The fixture adds one nurse and clears the shared connection, and newUser() gives each
// login a fresh user on the fixture's own connection. Every test queues its dialog handler first,
// then calls ShowMain(), inside which the handler runs. Connected() and the script's messages tell
// the outcome afterwards.
class LoginKeysTest : public LoginTest
{
protected:
    LoginKeysTest()
    {
        addNurse(QStringLiteral("N1001"), QStringLiteral("ROSE"), QStringLiteral("2F"));
        db::setShared(nullptr); // only a successful login registers the connection
    }

    std::unique_ptr<clscurrentuser> newUser()
    {
        auto user = std::make_unique<clscurrentuser>();
        user->adoptConnection(db.connection());
        user->PasswordDeptCode = QStringLiteral("16");
        return user;
    }

    // QApplication::focusWidget() names a widget only while one of the program's windows has the
    // focus, so the window is activated and awaited first. A failed assertion returns from this
    // helper alone; the caller runs on.
    static void focus(QDialog &form, QWidget *control)
    {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
};

TEST_F(LoginKeysTest, EnterInTheCodeMovesOnAndEnterOnTheFocusedOkLogsIn)
{
    const auto user = newUser();
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
        auto &login = static_cast<frmLogin &>(form);
        // The name the program's other captions and boxes carry.
        EXPECT_EQ(ui::programName(), QStringLiteral("Corvella"));
        EXPECT_EQ(login.windowTitle(), QStringLiteral("Corvella - Log In"));

        focus(form, login.txtEmployeeCode);
        QTest::keyClicks(login.txtEmployeeCode, QStringLiteral("N1001"));
        QTest::keyClick(login.txtEmployeeCode, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), login.txtAccessCode);
        EXPECT_TRUE(login.isVisible()) << "nobody is logged in from the code alone";

        QTest::keyClicks(login.txtAccessCode, QStringLiteral("ROSE"));
        focus(form, login.cmdOK);
        QTest::keyClick(login.cmdOK, Qt::Key_Return);
        EXPECT_FALSE(login.isVisible());
    });
    user->ShowMain();
    EXPECT_TRUE(user->Connected());
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(LoginKeysTest, EnterInTheServerPasswordLogsInAsInTheAccessCodeAndEscapeCancels)
{
    // A SQL Server login that asks for a password of its own.
    db::ConnectionSettings settings;
    settings.driver = QStringLiteral("QODBC");
    settings.odbcConnectionString = QStringLiteral("DSN=WARD;UID=station");
    // These settings are what makes the dialog show its server-password box. The users still adopt
    // the fixture's connection.
    sys::setConnectionSettings(settings);

    struct Case
    {
        // The box's Qt object name, by which findChild() looks it up.
        const char *field;
        Qt::Key key;
        bool connected;
    };
    const Case cases[] = {{"txtAccessCode", Qt::Key_Return, true},
                          {"txtServerPassword", Qt::Key_Return, true},
                          {"txtServerPassword", Qt::Key_Enter, true},
                          {"txtServerPassword", Qt::Key_Escape, false}};
    for (const Case &c : cases) {
        // User and script are new for each case, so a connection made by the cases before cannot
        // make the Escape case look logged in.
        const auto user = newUser();
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [&c](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            ASSERT_TRUE(login.txtServerPassword->isVisibleTo(&login));
            login.txtEmployeeCode->setText(QStringLiteral("N1001"));
            login.txtAccessCode->setText(QStringLiteral("ROSE"));
            login.txtServerPassword->setText(QStringLiteral("ward-secret"));
            auto *field = login.findChild<QLineEdit *>(QString::fromLatin1(c.field));
            focus(form, field);
            // Qt::Key_Enter is the key on the number pad and is sent with the keypad modifier, as
            // a keyboard does; Return and Escape go without one.
            QTest::keyClick(field, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_FALSE(login.isVisible());
            // No code is left on screen, whichever way the dialog was left.
            EXPECT_TRUE(login.txtAccessCode->text().isEmpty());
            EXPECT_TRUE(login.txtServerPassword->text().isEmpty());
        });
        user->ShowMain();
        EXPECT_EQ(user->Connected(), c.connected) << c.field << " " << c.key;
        EXPECT_TRUE(script.messages().isEmpty());
    }
}

} // namespace
