/*
 * Checks that a nurse's login sets up the current user, and that a refused one leaves it
 * unconnected. The fixture stores four nurses and hands the user its connection, with no
 * connection shared yet, so each test starts logged out. Some tests call login directly; others go
 * through the frmLogin dialog, where a scripted handler types and clicks while ShowMain or
 * checkusersettings waits. Handlers and message box answers must therefore be set up before those
 * calls. The last test covers the class container, which needs both a login and its own switch.
 */
#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class CurrentUserTest : public LoginTest
{
protected:
    CurrentUserTest()
    {
        addNurse(QStringLiteral("N1001"), QStringLiteral("ROSE"), QStringLiteral("2F"));
        addNurse(QStringLiteral("N3003"), QStringLiteral("LILY"), QStringLiteral("ALL"));
        addNurse(QStringLiteral("N4004"), QStringLiteral("FERN"), QStringLiteral("3F"), QStringLiteral("16"),
                 QStringLiteral("I"));
        // Refused for its department: 5 does not match the 16 in PasswordDeptCode, though MOSS is
        // the right access code.
        addNurse(QStringLiteral("L5005"), QStringLiteral("MOSS"), QStringLiteral("LAB"), QStringLiteral("5"));
        user.adoptConnection(db.connection());
        user.PasswordDeptCode = QStringLiteral("16");
        db::setShared(nullptr); // only a successful login registers the connection
    }

    clscurrentuser user;
};

TEST_F(CurrentUserTest, LoginAcceptsTheNursesOwnCodeAndSharesTheConnection)
{
    // The connection was already adopted in the constructor, so Connected tells of a login, not of
    // an open connection.
    EXPECT_FALSE(user.Connected());
    // The blanks around the code are dropped: EmployeeCode gives N1001 afterwards.
    ASSERT_TRUE(user.login(QStringLiteral(" N1001 "), QStringLiteral("ROSE")));
    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("N1001"));
    EXPECT_EQ(user.employeename(), QStringLiteral("Dela Rosa, Maria Santos"));
    EXPECT_EQ(user.Station(), QStringLiteral("2F"));
    ASSERT_TRUE(db::hasShared());
    // Addresses are compared: the shared connection must be the user's own object, not a second
    // one to the same database.
    EXPECT_EQ(&db::shared(), &user.sqlconnection());
    EXPECT_EQ(user.ServerPassword(), QString());

    clscurrentuser everyStation;
    everyStation.adoptConnection(db.connection());
    everyStation.PasswordDeptCode = QStringLiteral("16");
    ASSERT_TRUE(everyStation.login(QStringLiteral("N3003"), QStringLiteral("LILY")));
    EXPECT_EQ(everyStation.Station(), QStringLiteral("ALL"));
}

TEST_F(CurrentUserTest, LoginRefusesWhatIsNotAnActiveNurseWithThatCode)
{
    const std::pair<const char *, const char *> refused[] = {
        {"N1001", "rose"},        // the code is compared as stored, letter case included
        {"N1001", "LILY"},        // another nurse's code
        {"N1001", "ROSE' OR '1'='1"},
        {"N4004", "FERN"},        // no longer active
        {"L5005", "MOSS"},        // not an employee of the nursing department
        {"N9999", "ROSE"},
        {"", ""},
    };
    // One user object takes all the pairs in turn, so the checks after each also show that no
    // refusal leaves a login or a shared connection behind for the next.
    for (const auto &[code, accessCode] : refused) {
        EXPECT_FALSE(user.login(QString::fromUtf8(code), QString::fromUtf8(accessCode))) << code << " " << accessCode;
        EXPECT_FALSE(user.Connected());
        EXPECT_FALSE(db::hasShared());
    }
}

TEST_F(CurrentUserTest, DialogLogsInAfterARefusal)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
        auto &login = static_cast<frmLogin &>(form);
        login.txtEmployeeCode->setText(QStringLiteral("N1001"));
        login.txtAccessCode->setText(QStringLiteral("WRONG"));
        login.cmdOK->click();
        EXPECT_EQ(login.txtAccessCode->text(), QString()); // never left on screen
        login.txtAccessCode->setText(QStringLiteral("ROSE"));
        login.cmdOK->click();
    });
    // One answer is enough: the wrong code brings up a message box, the right one closes the
    // dialog without any.
    script.answer(ui::vbOK);

    user.ShowMain();

    EXPECT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), QStringLiteral("N1001"));
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Invalid employee code or access code.")});
}

TEST_F(CurrentUserTest, DialogGivesUpAfterThreeRefusalsOrCancel)
{
    {
        // The script lives in its own block so that the cancel case below starts with a new one
        // and counts only its own dialog.
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            // The three answers and three expected messages below assume MaxAttempts is 3; change
            // them together.
            for (int attempt = 0; attempt < frmLogin::MaxAttempts; ++attempt) {
                login.txtEmployeeCode->setText(QStringLiteral("N1001"));
                login.txtAccessCode->setText(QStringLiteral("WRONG"));
                login.cmdOK->click();
            }
            // Nothing clicked Cancel, so the last refusal itself must have closed the dialog.
            EXPECT_EQ(login.result(), QDialog::Rejected);
        });
        script.answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
        user.ShowMain();
        EXPECT_FALSE(user.Connected());
        const QString refusal = QStringLiteral("Invalid employee code or access code.");
        EXPECT_EQ(script.messages(), (QStringList{refusal, refusal, refusal}));
    }
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
            static_cast<frmLogin &>(form).cmdCancel->click();
        });
        user.ShowMain();
        EXPECT_FALSE(user.Connected());
        ASSERT_EQ(script.shown().size(), 1); // the dialog only, no message
        EXPECT_EQ(script.shown()[0].formName, QStringLiteral("frmLogin"));
    }
}

TEST_F(CurrentUserTest, DialogAsksForBothCodes)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
        auto &login = static_cast<frmLogin &>(form);
        login.txtEmployeeCode->setText(QStringLiteral("N1001"));
        login.cmdOK->click();
        // The message leaves the dialog open, so the handler has to cancel it or ShowMain would
        // not return.
        login.cmdCancel->click();
    });
    script.answer(ui::vbOK);
    user.ShowMain();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter your employee code and access code.")});
}

TEST_F(CurrentUserTest, CheckUserSettingsReasksTheLoggedInNursesCode)
{
    ASSERT_TRUE(user.login(QStringLiteral("N1001"), QStringLiteral("ROSE")));
    const auto recheck = [](const QString &accessCode) {
        // The access code is captured by value because the handler runs after recheck has
        // returned, when its argument may be gone.
        return [accessCode](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            EXPECT_EQ(login.txtEmployeeCode->text(), QStringLiteral("N1001"));
            EXPECT_TRUE(login.txtEmployeeCode->isReadOnly());
            login.txtAccessCode->setText(accessCode);
            login.cmdOK->click();
        };
    };
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), recheck(QStringLiteral("ROSE")));
    EXPECT_TRUE(user.checkusersettings());
    // LILY is a valid code, but it belongs to N3003; one wrong entry ends the check with false,
    // with no further try.
    script.onModal(QStringLiteral("frmLogin"), recheck(QStringLiteral("LILY")));
    EXPECT_FALSE(user.checkusersettings());
    script.onModal(QStringLiteral("frmLogin"),
                   [](QDialog &form) { static_cast<frmLogin &>(form).cmdCancel->click(); });
    EXPECT_FALSE(user.checkusersettings());
    EXPECT_EQ(script.messages(), QStringList()); // the caller words the refusal
}

TEST_F(CurrentUserTest, ClassContainerIsHarmless)
{
    QuorbisClassContainer &classes = user.QuorbisClasses();
    EXPECT_FALSE(classes.InitWithDB()); // no connection, UseClasses not yet set
    ASSERT_TRUE(user.login(QStringLiteral("N1001"), QStringLiteral("ROSE")));
    EXPECT_FALSE(classes.InitWithDB()); // connected, but the start-up has not asked for them
    EXPECT_FALSE(classes.initialised());
    classes.UseClasses = true;
    EXPECT_TRUE(classes.InitWithDB());
    EXPECT_TRUE(classes.initialised());
    // One claim form for the run: what the patient list hands it, the
    // discharge order reads back.
    classes.clsCF4()->IdNum = QStringLiteral("0001234");
    classes.clsCF4()->StationID = QStringLiteral("2F");
    // Fetched anew through the user rather than the reference above, so a container or claim form
    // made afresh on each call would fail here.
    EXPECT_EQ(user.QuorbisClasses().clsCF4()->IdNum, QStringLiteral("0001234"));
    EXPECT_EQ(user.QuorbisClasses().clsCF4()->StationID, QStringLiteral("2F"));
}

} // namespace
