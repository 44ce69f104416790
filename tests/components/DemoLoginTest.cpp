#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The demo hospital's nurses log in with the clear codes the README gives
// them; their stored codes were enciphered apart from this program, so this
// also holds the cipher to the stored format.
TEST(DemoLogin, DemoNursesLogInWithTheirCodes)
{
    testsupport::StandInDatabase demo({.withDemoRows = true});
    const struct
    {
        const char *code;
        const char *accessCode;
        const char *station;
    } nurses[] = {
        {"10231", "482913", "3MW"}, {"10019", "260418", "ALL"}, {"10005", "604592", "ALL"},
        {"20011", "307755", "ALL"}, // stored with a blank-padded field
    };
    for (const auto &nurse : nurses) {
        clscurrentuser user;
        user.adoptConnection(demo.connection());
        user.PasswordDeptCode = QStringLiteral("16");
        ASSERT_TRUE(user.login(QString::fromLatin1(nurse.code), QString::fromLatin1(nurse.accessCode))) << nurse.code;
        EXPECT_EQ(user.Station(), QString::fromLatin1(nurse.station));
    }

    // The demo hospital's settings load as the station will see them.
    modStart::resetGlobalsForTests();
    modStart::LoadHospitalSettings();
    EXPECT_EQ(modStart::CompanyName, QStringLiteral("St. Catherine Demo Hospital"));
    EXPECT_EQ(modStart::ClientName, QStringLiteral("DEMO"));
    EXPECT_TRUE(modStart::IsShowAmount);
    EXPECT_TRUE(modStart::Parameters().SaveErrLog());
    modStart::resetGlobalsForTests();

    clscurrentuser pharmacist;
    pharmacist.adoptConnection(demo.connection());
    pharmacist.PasswordDeptCode = QStringLiteral("16");
    EXPECT_FALSE(pharmacist.login(QStringLiteral("30120"), QStringLiteral("112358")));
}

} // namespace

namespace {

using SettingsStoreLogin = LoginTest;

// Without a fixture connection the component opens what the settings store
// names; on a computer that has no database yet that is the demo hospital,
// built at the default demo path.
TEST_F(SettingsStoreLogin, FirstLoginBuildsAndOpensTheDemoHospital)
{
    const db::ConnectionSettings settings = sys::connectionSettings();
    ASSERT_EQ(settings.sqliteFile, sys::defaultSqliteFile());
    ASSERT_FALSE(QFileInfo::exists(settings.sqliteFile));

    clscurrentuser user;
    user.PasswordDeptCode = QStringLiteral("16");
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
        auto &login = static_cast<frmLogin &>(form);
        EXPECT_FALSE(login.txtServerPassword->isVisibleTo(&login)); // the embedded database needs none
        login.txtEmployeeCode->setText(QStringLiteral("10231"));
        login.txtAccessCode->setText(QStringLiteral("482913"));
        login.cmdOK->click();
    });
    user.ShowMain();

    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.employeename(), QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_EQ(user.servername(), QStringLiteral("station-demo.sqlite"));
    EXPECT_EQ(user.Database(), QStringLiteral("station-demo"));
    EXPECT_EQ(&db::shared(), &user.sqlconnection());
    EXPECT_TRUE(QFileInfo::exists(settings.sqliteFile));

    // Released (the station menu closing, an unlock), it takes its
    // connection out of use with it.
    auto second = std::make_unique<clscurrentuser>();
    second->PasswordDeptCode = QStringLiteral("16");
    ASSERT_TRUE(second->login(QStringLiteral("10019"), QStringLiteral("260418")));
    EXPECT_EQ(&db::shared(), &second->sqlconnection());
    second.reset();
    EXPECT_FALSE(db::hasShared());
}

TEST_F(SettingsStoreLogin, UnreachableDatabaseIsSaidAndTheDialogStays)
{
    db::ConnectionSettings settings;
    settings.driver = QStringLiteral("QSQLITE");
    // A folder that cannot exist: a file of that name stands in its way.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.sqliteFile = dir.filePath(QStringLiteral("blocker/station.db"));
    sys::setConnectionSettings(settings);

    clscurrentuser user;
    user.PasswordDeptCode = QStringLiteral("16");
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
        auto &login = static_cast<frmLogin &>(form);
        login.txtEmployeeCode->setText(QStringLiteral("10231"));
        login.txtAccessCode->setText(QStringLiteral("482913"));
        login.cmdOK->click();
        EXPECT_EQ(login.result(), 0); // still open for another try
        login.cmdCancel->click();
    });
    script.answer(ui::vbOK);
    user.ShowMain();

    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_TRUE(script.shown()[1].text.startsWith(QStringLiteral("Cannot connect to the database.")));
    EXPECT_EQ(script.shown()[1].icon, ui::vbCritical);
}

// What the nurse is told when the database file cannot be used as it is: a
// configured file that is missing (never a new demo hospital in its place),
// or a damaged file at the demo path that the demo build did not make. The
// message names the file and what to do; no file is made or changed.
TEST_F(SettingsStoreLogin, UnusableDatabaseFileIsNamedAndLeftAlone)
{
    const struct
    {
        const char *name;
        QString file;
        QByteArray contents; ///< empty: the file does not exist
        const char *advice;
    } cases[] = {
        {"configured file missing", dir.filePath(QStringLiteral("hospital.sqlite")), {}, "Correct DatabaseFile"},
        {"damaged file at the demo path", sys::defaultSqliteFile(), QByteArray("not a database, but a nurse's notes"),
         "move it elsewhere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.contents.isEmpty()) {
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        db::ConnectionSettings settings = db::ConnectionSettings::sqlite(c.file);
        sys::setConnectionSettings(settings);

        clscurrentuser user;
        user.PasswordDeptCode = QStringLiteral("16");
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(QStringLiteral("10231"));
            login.txtAccessCode->setText(QStringLiteral("482913"));
            login.cmdOK->click();
            login.cmdCancel->click();
        });
        script.answer(ui::vbOK);
        user.ShowMain();

        EXPECT_FALSE(user.Connected());
        ASSERT_EQ(script.shown().size(), 2); // the login form, then the message
        const QString text = script.shown()[1].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot connect to the database."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(c.file))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.advice))) << text.toStdString();
        if (c.contents.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.file));
        } else {
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.contents);
        }
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.building"), QStringLiteral("*.lock")}, QDir::Files),
                  QStringList());
    }
}

} // namespace
