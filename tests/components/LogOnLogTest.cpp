#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using LogOnLog = LoginTest;

/// The program log's lines that say why a log-on failed: the log-on's own,
/// or the connection's where it could not open.
QStringList logOnLines(const QString &log)
{
    QStringList lines;
    for (const QString &line : log.split(u'\n')) {
        if (line.contains(QLatin1String("A log-on")) || line.contains(QLatin1String("Cannot open the database")))
            lines << line;
    }
    return lines;
}

// Each failed log-on leaves one line in the program log saying why, for IT
// to read after the nurse called: a missing database file, a file at the
// demo's place that is no database, a database without the employees'
// table, a folder that cannot hold the file, and codes that match no nurse
// (the codes themselves are never written).
TEST_F(LogOnLog, EachFailedLogOnLeavesOneLineSayingWhy)
{
    const QString foreign = dir.filePath(QStringLiteral("foreign.sqlite"));
    {
        // Another program's SQLite file: a database, but not the hospital's.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        other.setDatabaseName(foreign);
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE notes (line TEXT)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct
    {
        const char *name;
        QString file;
        QByteArray contents; ///< written first, when not empty
        const char *accessCode;
        const char *why;     ///< what the line says
    } cases[] = {
        {"configured file missing", dir.filePath(QStringLiteral("hospital.sqlite")), {}, "482913",
         "does not exist"},
        {"a file at the demo's place that is no database", sys::defaultSqliteFile(),
         QByteArray("not a database, but a nurse's notes"), "482913", "station-demo"},
        {"another program's database", foreign, {}, "482913", "foreign.sqlite failed: no such table: PASSWORD.tbPassWordMain"},
        {"a folder that cannot be made", dir.filePath(QStringLiteral("blocker/station.db")), {}, "482913",
         "blocker"},
        {"a wrong access code on the demo", dir.filePath(QStringLiteral("demo.sqlite")), {}, "111111",
         "not those of an active nurse"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.contents.isEmpty()) {
            QFile file(c.file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        db::ConnectionSettings settings = db::ConnectionSettings::sqlite(c.file);
        if (QLatin1String(c.name).startsWith(QLatin1String("a wrong access code"))) {
            // The demo hospital, built where the computer's demo goes.
            settings = db::ConnectionSettings::sqlite(sys::defaultSqliteFile());
            QFile::remove(sys::defaultSqliteFile());
        }
        sys::setConnectionSettings(settings);
        const qsizetype before = logOnLines(programLog()).size();

        clscurrentuser user;
        user.PasswordDeptCode = QStringLiteral("16");
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [&c](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(QStringLiteral("10231"));
            login.txtAccessCode->setText(QString::fromLatin1(c.accessCode));
            login.cmdOK->click();
            login.cmdCancel->click();
        });
        script.answer(ui::vbOK);
        user.ShowMain();
        EXPECT_FALSE(user.Connected());

        const QStringList lines = logOnLines(programLog()).mid(before);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.first().contains(QLatin1String(c.why))) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QLatin1String("10231"))) << lines.first().toStdString();
        EXPECT_FALSE(lines.first().contains(QLatin1String(c.accessCode))) << lines.first().toStdString();
        QFile::remove(sys::defaultSqliteFile());
    }
}

} // namespace
