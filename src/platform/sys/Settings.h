#pragma once

// The per-user settings store: what the program keeps between runs on this
// computer (the default station, where the database is). It lives in Qt's
// QSettings under organisation/application "STATION", section
// "MainSettings", where the hospital's older programs used the registry.

#include "platform/db/Connection.h"

#include <QString>

#include <stdexcept>

namespace sys {

/// Raised when the settings store cannot be written (a read-only or full
/// store): the value is not kept, and the user must be told.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {
    }
    const QString &description() const { return m_description; }

private:
    QString m_description;
};

/// Per-user settings: organisation/application "STATION", section "MainSettings" (QSettings).
/// A key the user's settings do not hold is read from the computer's
/// (Qt's system scope), then from the defaults the program ships
/// (settings/defaults.ini), then `defaultValue` holds.
QString GetSetting(const QString &key, const QString &defaultValue = {}); // e.g. "DefaultStationID"
/// Writes through at once; raises SettingsError when the store cannot be written.
void SaveSetting(const QString &key, const QString &value);

/// Where the database is: driver, SQLite file (default: the demo database
/// under the user's app data folder), ODBC connection string. Never a
/// password: the password field of the answer is always empty and is never
/// written by setConnectionSettings(), nor any PWD of the connection string.
/// setConnectionSettings() raises SettingsError when the store cannot be written.
db::ConnectionSettings connectionSettings();
void setConnectionSettings(const db::ConnectionSettings &settings);

/// The SQLite file used when none has been configured: the demo hospital
/// under the user's application data folder (beside the test's store when
/// a test has set one). Only this file is built on demand.
QString defaultSqliteFile();

/// The demo hospital the demo file holds: empty for the standard demo, or
/// the client code of a hospital whose own behaviour it shows ("JEQ"). The
/// setting `DemoHospital` names it; a start with `--demo CODE` names it for
/// that run only and then works on that demo whatever database the settings
/// name. Each demo hospital has its own file ("station-demo-JEQ.sqlite").
QString demoHospital();
void useDemoHospitalForRun(const QString &clientCode);

/// Tests point the store at a temporary file so they never touch the user's
/// settings or demo database. An empty path returns to the user's own store.
void useSettingsFileForTests(const QString &iniPath);

/// Where Reports, sounds, the debugger lists and the shipped defaults are
/// looked for: the installed program's data folder (share/station beside
/// its bin), or the folder of the running program in a build tree.
QString programFolder();
/// The source tree a program run from its build tree falls back on for
/// what its folder lacks (reports, shipped defaults); empty for an
/// installed program, which reads only its data folder.
QString sourceTreeFolder();
/// Tests put the program's folder elsewhere ("" gives it back).
void useProgramFolderForTests(const QString &folder);
/// This computer's name, as the logs and the print log record it.
QString hostName();

} // namespace sys
