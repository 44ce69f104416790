#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/db/Connection.h"
#include "platform/db/StandInDatabase.h"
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

// A demo hospital built anew in place of the one she worked in (damaged, or
// another build's) is told to the nurse at the log-on that opens it, once:
// why, and where the copy holding what she entered is. The copy is there as
// it was; a log-on whose codes were refused first tells it at the next one
// that passes, and the log-on after that tells nothing.
TEST_F(SettingsStoreLogin, ADemoBuiltAnewIsToldOnceWithItsCopy)
{
    const QString demo = sys::defaultSqliteFile();
    const struct
    {
        const char *name;
        bool damaged; ///< else of an older build (one that recorded no version)
        const char *why;
        const char *keptAs;
        bool refusedFirst;
    } cases[] = {
        {"damaged", true, "its database file was damaged", ".damaged-", false},
        {"of an older build", false, "its database file was made by an older build of the program", ".older-build-", false},
        {"damaged, her codes refused first", true, "its database file was damaged", ".damaged-", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db::ensureDemoDatabase(demo) || QFileInfo::exists(demo));
        {
            db::Connection connection;
            connection.open(db::ConnectionSettings::sqlite(demo));
            connection.runNative(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('HerNote', '1', '1')"));
            if (!c.damaged) {
                connection.runNative(QStringLiteral("PRAGMA user_version = 2"));
                connection.runNative(QStringLiteral("DROP TABLE standin_demo_made_by"));
            }
        }
        QByteArray theirs;
        {
            QFile file(demo);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            theirs = file.readAll();
        }
        if (c.damaged) {
            for (qsizetype i = 4096; i < theirs.size(); i += 7)
                theirs[i] = char(0xA5);
            QFile file(demo);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(theirs);
        }
        sys::setConnectionSettings(db::ConnectionSettings::sqlite(demo));

        const auto logOn = [](ui::DialogScript &script, bool refusedFirst) {
            script.onModal(QStringLiteral("frmLogin"), [refusedFirst](QDialog &form) {
                auto &login = static_cast<frmLogin &>(form);
                login.txtEmployeeCode->setText(QStringLiteral("10231"));
                if (refusedFirst) {
                    login.txtAccessCode->setText(QStringLiteral("000000"));
                    login.cmdOK->click();
                }
                login.txtAccessCode->setText(QStringLiteral("482913"));
                login.cmdOK->click();
            });
        };
        clscurrentuser user;
        user.PasswordDeptCode = QStringLiteral("16");
        ui::DialogScript script;
        logOn(script, c.refusedFirst);
        if (c.refusedFirst)
            script.answer(ui::vbOK);
        script.answer(ui::vbOK);
        user.ShowMain();

        ASSERT_TRUE(user.Connected());
        const QFileInfo info(demo);
        const QStringList kept = info.absoluteDir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
        EXPECT_TRUE(kept[0].contains(QLatin1String(c.keptAs))) << kept[0].toStdString();
        const QString copy = info.absoluteDir().filePath(kept[0]);
        QFile keptFile(copy);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), theirs) << "the copy is not the file she worked in";
        // The log-on box, the refusal of her codes where they were wrong,
        // then the one notice, after the log-on passed.
        ASSERT_EQ(script.shown().size(), c.refusedFirst ? 3 : 2);
        if (c.refusedFirst)
            EXPECT_EQ(script.shown()[1].text, QStringLiteral("Invalid employee code or access code."));
        const ui::ShownDialog &told = script.shown().back();
        EXPECT_EQ(told.icon, ui::vbInformation);
        EXPECT_TRUE(told.text.startsWith(QStringLiteral("The demo hospital was built anew: %1.").arg(QLatin1String(c.why))))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(copy))) << told.text.toStdString();
        // The new demo hospital is the one she works in.
        EXPECT_EQ(user.sqlconnection().query(QStringLiteral("SELECT Field FROM STATION..tbNurseSetup WHERE Field = ?"),
                                             {QStringLiteral("HerNote")}).recordCount(), 0);

        // The next log-on tells nothing.
        clscurrentuser next;
        next.PasswordDeptCode = QStringLiteral("16");
        ui::DialogScript again;
        logOn(again, false);
        next.ShowMain();
        ASSERT_TRUE(next.Connected());
        EXPECT_EQ(again.shown().size(), 1);
        QFile::remove(copy);
    }
}

} // namespace
