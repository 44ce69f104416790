#include "platform/sys/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace sys {

namespace {

const QString kSection = QStringLiteral("MainSettings");

// Keys of the connection (under the same section as the station defaults,
// so an IT technician finds everything of the program in one place).
const QString kDriverKey = QStringLiteral("DatabaseDriver");
const QString kSqliteFileKey = QStringLiteral("DatabaseFile");
const QString kOdbcKey = QStringLiteral("DatabaseConnection");

QMutex &storeMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &testIniPath()
{
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openStore()
{
    std::unique_ptr<QSettings> store;
    if (!testIniPath().isEmpty())
        store = std::make_unique<QSettings>(testIniPath(), QSettings::IniFormat);
    else
        store = std::make_unique<QSettings>(QStringLiteral("STATION"), QStringLiteral("STATION"));
    store->beginGroup(kSection);
    return store;
}

// A connection string pasted by a technician may carry a password; the store
// never keeps one in the clear, so it is dropped before the string is saved
// (the password is asked at login).
QString withoutPassword(const QString &connectionString)
{
    QStringList kept;
    const QStringList parts = connectionString.split(u';', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString key = part.section(u'=', 0, 0).trimmed().toUpper();
        if (key == u"PWD" || key == u"PASSWORD")
            continue;
        kept << part;
    }
    return kept.join(u';');
}

} // namespace

QString GetSetting(const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&storeMutex());
    return openStore()->value(key, defaultValue).toString();
}

void SaveSetting(const QString &key, const QString &value)
{
    QMutexLocker lock(&storeMutex());
    auto store = openStore();
    store->setValue(key, value);
    store->sync();
}

QString defaultSqliteFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.station");
    return QDir(folder).filePath(QStringLiteral("station-demo.sqlite"));
}

db::ConnectionSettings connectionSettings()
{
    QMutexLocker lock(&storeMutex());
    auto store = openStore();
    db::ConnectionSettings settings;
    const QString driver = store->value(kDriverKey, QStringLiteral("QSQLITE")).toString().trimmed().toUpper();
    if (driver == u"QODBC") {
        settings.driver = QStringLiteral("QODBC");
        settings.dialect = db::Dialect::SqlServer;
    } else {
        settings.driver = QStringLiteral("QSQLITE");
        settings.dialect = db::Dialect::Sqlite;
    }
    settings.sqliteFile = store->value(kSqliteFileKey).toString();
    if (settings.sqliteFile.isEmpty())
        settings.sqliteFile = defaultSqliteFile();
    settings.odbcConnectionString = withoutPassword(store->value(kOdbcKey).toString());
    return settings;
}

void setConnectionSettings(const db::ConnectionSettings &settings)
{
    QMutexLocker lock(&storeMutex());
    auto store = openStore();
    store->setValue(kDriverKey, settings.driver);
    store->setValue(kSqliteFileKey, settings.sqliteFile);
    store->setValue(kOdbcKey, withoutPassword(settings.odbcConnectionString));
    store->sync();
}

void useSettingsFileForTests(const QString &iniPath)
{
    QMutexLocker lock(&storeMutex());
    testIniPath() = iniPath;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

} // namespace sys
