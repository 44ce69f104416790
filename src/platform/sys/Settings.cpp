#include "platform/sys/Settings.h"

#include "platform/db/OdbcConnectionString.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
// Which demo hospital the demo file is: empty for the standard one, else the
// client code of a hospital whose own switches the demo shows.
const QString kDemoHospitalKey = QStringLiteral("DemoHospital");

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

QString &runDemoHospital()
{
    static QString code;
    return code;
}

QString normalDemoCode(const QString &code)
{
    return code.trimmed().toUpper();
}

// Callers hold the store's mutex. A start with --demo names the demo
// hospital for that run; otherwise the setting does.
QString demoHospitalOf(const QSettings &store)
{
    if (!runDemoHospital().isEmpty())
        return runDemoHospital();
    return normalDemoCode(store.value(kDemoHospitalKey).toString());
}

// Callers hold the store's mutex. Each demo hospital has a file of its own,
// so that trying a client's demo leaves the standard one as it was.
QString demoFile(const QString &demoHospital)
{
    const QString name = demoHospital.isEmpty() ? QStringLiteral("station-demo.sqlite")
                                                : QStringLiteral("station-demo-%1.sqlite").arg(demoHospital);
    // A test's store keeps the demo database beside it, in the test's own folder.
    if (!testIniPath().isEmpty())
        return QFileInfo(testIniPath()).dir().filePath(name);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.station");
    return QDir(folder).filePath(name);
}

// The store is written through at once; one that cannot take the write (a
// read-only or full disk, a folder that cannot be made) is said, never lost
// without a word. The values it could not keep are taken back, so that the
// program goes on with what the store really holds.
void writeThrough(QSettings &store, const QList<std::pair<QString, QString>> &values)
{
    QList<std::pair<QString, QVariant>> previous;
    for (const auto &[key, value] : values) {
        previous.append({key, store.value(key)});
        store.setValue(key, value);
    }
    store.sync();
    if (store.status() == QSettings::NoError)
        return;
    for (const auto &[key, value] : previous) {
        if (value.isValid())
            store.setValue(key, value);
        else
            store.remove(key);
    }
    throw SettingsError(QStringLiteral("The settings could not be saved to %1%2. Make room on that disk or make the "
                                       "file writable, then do it again.")
                            .arg(QDir::toNativeSeparators(store.fileName()),
                                 store.status() == QSettings::FormatError ? QStringLiteral(" (the file is not readable as settings)")
                                                                          : QString()));
}

// The settings every installation starts with live in a file the program
// ships (settings/defaults.ini), not in the program: what holds where
// neither the user's settings nor the computer's name a value. In the
// program's data folder first, then in the source tree a build runs from.
QString shippedDefault(const QString &key, const QString &defaultValue)
{
    for (const QString &folder : {programFolder(), sourceTreeFolder()}) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(QStringLiteral("settings/defaults.ini"));
        if (!QFileInfo::exists(path))
            continue;
        QSettings defaults(path, QSettings::IniFormat);
        defaults.beginGroup(kSection);
        return defaults.value(key, defaultValue).toString();
    }
    return defaultValue;
}

} // namespace

QString GetSetting(const QString &key, const QString &defaultValue)
{
    QMutexLocker lock(&storeMutex());
    const auto store = openStore();
    if (store->contains(key))
        return store->value(key).toString();
    return shippedDefault(key, defaultValue);
}

void SaveSetting(const QString &key, const QString &value)
{
    QMutexLocker lock(&storeMutex());
    writeThrough(*openStore(), {{key, value}});
}

QString defaultSqliteFile()
{
    QMutexLocker lock(&storeMutex());
    return demoFile(demoHospitalOf(*openStore()));
}

QString demoHospital()
{
    QMutexLocker lock(&storeMutex());
    return demoHospitalOf(*openStore());
}

void useDemoHospitalForRun(const QString &clientCode)
{
    QMutexLocker lock(&storeMutex());
    runDemoHospital() = normalDemoCode(clientCode);
}

db::ConnectionSettings connectionSettings()
{
    QMutexLocker lock(&storeMutex());
    auto store = openStore();
    // A run started on a demo hospital works on its file whatever database
    // the settings name: the nurse asked for the demo.
    if (!runDemoHospital().isEmpty())
        return db::ConnectionSettings::sqlite(demoFile(runDemoHospital()));
    db::ConnectionSettings settings =
        db::ConnectionSettings::forDriver(store->value(kDriverKey).toString());
    settings.sqliteFile = store->value(kSqliteFileKey).toString();
    if (settings.sqliteFile.isEmpty())
        settings.sqliteFile = demoFile(demoHospitalOf(*store));
    // A connection string pasted by a technician may carry a password; the
    // store never keeps one in the clear (it is asked at login).
    settings.odbcConnectionString = db::odbcWithoutPassword(store->value(kOdbcKey).toString());
    return settings;
}

void setConnectionSettings(const db::ConnectionSettings &settings)
{
    QMutexLocker lock(&storeMutex());
    writeThrough(*openStore(), {{kDriverKey, settings.driver},
                                {kSqliteFileKey, settings.sqliteFile},
                                {kOdbcKey, db::odbcWithoutPassword(settings.odbcConnectionString)}});
}

void useSettingsFileForTests(const QString &iniPath)
{
    QMutexLocker lock(&storeMutex());
    testIniPath() = iniPath;
}

namespace {
QString &programFolderForTests()
{
    static QString folder;
    return folder;
}
} // namespace

void useProgramFolderForTests(const QString &folder)
{
    programFolderForTests() = folder;
}

namespace {
// An installed program keeps what it reads in share/station beside its bin
// folder, wherever the package or the IT staff put the two; a program run
// from its build tree has no such folder.
QString installedDataFolder()
{
    if (!QCoreApplication::instance())
        return {};
    const QString folder =
        QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STATION_INSTALLED_DATA_DIR)));
    return QFileInfo(folder).isDir() ? folder : QString();
}
} // namespace

QString programFolder()
{
    if (!programFolderForTests().isEmpty())
        return programFolderForTests();
    if (!QCoreApplication::instance())
        return QDir::currentPath();
    const QString installed = installedDataFolder();
    return installed.isEmpty() ? QCoreApplication::applicationDirPath() : installed;
}

QString sourceTreeFolder()
{
    return installedDataFolder().isEmpty() ? QStringLiteral(STATION_SOURCE_DIR) : QString();
}

QString hostName()
{
    return QSysInfo::machineHostName();
}

} // namespace sys
