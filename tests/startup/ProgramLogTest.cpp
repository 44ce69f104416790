// The program log for IT: the program's own warnings and Qt's messages land
// in the log file, bounded in size, and never with a password or a value a
// statement was given.

#include "support/LoginFixture.h"

#include "platform/sys/Log.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcWard, "station.ward")

using ProgramLogTest = LoginTest;

} // namespace

TEST_F(ProgramLogTest, WarningsOfTheProgramReachTheLogWithoutTheValuesOfTheRow)
{
    db.exec(QStringLiteral("drop table STATION..tbStationLogs"));
    modStart::WriteStationLog(QStringLiteral("0001234"), QStringLiteral("TRANSFERRED TO ICU"), QStringLiteral("N1001"),
                    QStringLiteral("2F"));
    // A named setting whose number cannot be read is left out, and said so.
    setting(QStringLiteral("SystolicMax"), QStringLiteral("12a"));
    modStart::Parameters().LoadParameters();

    const QString log = programLog();
    EXPECT_TRUE(log.contains(QLatin1String("warning station.log: Station log row not written:"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QLatin1String("Named setting SystolicMax skipped"))) << qPrintable(log);
    for (const char *value : {"0001234", "TRANSFERRED", "N1001", "12a"})
        EXPECT_FALSE(log.contains(QLatin1String(value))) << value;
}

TEST_F(ProgramLogTest, PasswordsAndTheValuesAServerRepeatsAreMasked)
{
    // A driver that repeats the connection string, and a server error that
    // repeats the values of the statement (as SQL Server's do).
    qWarning("QODBC: Unable to connect: DRIVER=FreeTDS;SERVER=db1;UID=nurse_app;PWD=Se cret;DATABASE=STATION");
    qCWarning(lcWard) << "Station log row not written: Conversion failed when converting the varchar value "
                         "'0001234' to data type int. The duplicate key value is (10231, 3MW).";
    qWarning("QSqlDatabase: connection 'station' is still in use; password={x;y}");
    // A possessive's apostrophe opens no quote; SQL's N'...' does.
    qCWarning(lcWard) << "The precautions' poll gave way: the nurses' station's read, where IDNum = N'0005678'";

    const QString log = programLog();
    EXPECT_TRUE(log.contains(QLatin1String("UID=nurse_app;PWD=***"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QLatin1String("varchar value '***' to data type int"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QLatin1String("key value is (***)"))) << qPrintable(log);
    // Qt's own lines keep their quoted names.
    EXPECT_TRUE(log.contains(QLatin1String("connection 'station' is still in use"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QLatin1String("The precautions' poll gave way: the nurses' station's read, where IDNum = N'***'")))
        << qPrintable(log);
    for (const char *secret : {"Se cret", "cret", "0001234", "10231", "{x;y}", "0005678"})
        EXPECT_FALSE(log.contains(QLatin1String(secret))) << secret;
}

TEST_F(ProgramLogTest, FileIsRotatedAndBounded)
{
    const qint64 limit = 4096;
    sys::startLog(logFile(), limit);
    const QString line = QString(200, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i)
        qCWarning(lcWard).noquote() << i << line;

    for (const QString &suffix : {QString(), QStringLiteral(".1"), QStringLiteral(".2"), QStringLiteral(".3")}) {
        const QFileInfo file(logFile() + suffix);
        EXPECT_TRUE(file.exists()) << qPrintable(suffix);
        EXPECT_LE(file.size(), limit + 512) << qPrintable(suffix);
    }
    EXPECT_FALSE(QFileInfo::exists(logFile() + QStringLiteral(".4")));
    // The newest lines are in the current file.
    EXPECT_TRUE(programLog().contains(QLatin1String("199 xxx")));
}
