#pragma once

#include "platform/db/OdbcConnectionString.h"

#include <QString>

namespace db {

/// Which SQL the server speaks. Forms always write T-SQL; on the embedded
/// SQLite stand-in the connection translates it (see SqlTranslator).
enum class Dialect { SqlServer, Sqlite };

/// How to reach the database: the embedded SQLite file, or an ODBC
/// connection string for the hospital's SQL Server.
struct ConnectionSettings
{
    QString driver = QStringLiteral("QSQLITE"); ///< "QSQLITE" or "QODBC"
    QString sqliteFile;                         ///< QSQLITE: path of the database file (":memory:" allowed)
    QString odbcConnectionString;               ///< QODBC: DRIVER=...;SERVER=...;... (no password stored)
    QString userName;                           ///< QODBC: the server login, when not in the string
    QString password;                           ///< QODBC: given at login only, never stored or logged
    Dialect dialect = Dialect::Sqlite;          ///< SqlServer for the hospital's server
    /// QSQLITE: whether opening may create a file that is not there (a new
    /// file of a test, the demo being built). The log-on opens with false, so
    /// that a configured file that is gone is said rather than made anew
    /// empty; opening a lost connection again never creates one.
    bool createIfMissing = true;

    /// The embedded stand-in in one file (":memory:" for a private one).
    static ConnectionSettings sqlite(const QString &file)
    {
        ConnectionSettings settings;
        settings.sqliteFile = file;
        return settings;
    }
    /// An ODBC data source: the hospital's SQL Server, for example
    /// "DRIVER=FreeTDS;SERVER=dbhost;PORT=1433;DATABASE=STATION;TDS_Version=7.4",
    /// or any DRIVER=...;... / DSN=... string. The password goes in `password`.
    static ConnectionSettings odbc(const QString &connectionString, Dialect dialect = Dialect::SqlServer)
    {
        ConnectionSettings settings;
        settings.driver = QStringLiteral("QODBC");
        settings.odbcConnectionString = connectionString;
        settings.dialect = dialect;
        return settings;
    }
    /// The settings of a stored driver name: "QODBC" (any letter case) is the
    /// hospital's SQL Server, anything else the embedded SQLite file.
    static ConnectionSettings forDriver(const QString &driverName);

    /// Whether the connection goes through ODBC (a server log-on, which may
    /// need a password) rather than to the embedded file.
    bool isOdbc() const;

    /// Where the connection goes, for the status line and the report log-on:
    /// the server (ODBC SERVER / Data Source / DSN) or the embedded file's
    /// name; the database (DATABASE / Initial Catalog, or the file's base
    /// name); the server login (UID / User ID, none for the file).
    QString serverName() const;
    QString databaseName() const;
    QString loginName() const;
};

/// What the log-on of `settings` hands to Qt's ODBC driver (see OdbcLogOn):
/// its connection string, login and password.
OdbcLogOn odbcLogOn(const ConnectionSettings &settings);

} // namespace db
