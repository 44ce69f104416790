#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

/// One attribute of an ODBC connection string, as ODBC reads it: `key=value`
/// parts separated by ";", a value in braces ("{a;b}}c}") running to its
/// closing brace with "}}" standing for one "}". `text` is the part exactly
/// as written, so that a string can be put back together unchanged.
struct OdbcAttribute
{
    QString key;   ///< trimmed; empty for a part without "="
    QString value; ///< braces removed, "}}" read as "}"
    QString text;
};

/// The attributes of a connection string, in order.
QList<OdbcAttribute> parseOdbcConnectionString(const QString &connectionString);
/// The value of the first attribute named by one of `keys` (compared without
/// regard to case); empty when there is none.
QString odbcAttribute(const QString &connectionString, const QStringList &keys);
/// A value as ODBC quotes it: in braces, each "}" doubled. Whatever the value
/// holds (";", "=", "}"), it stays one value of one attribute.
QString odbcQuoted(const QString &value);
/// The connection string without its PWD / Password attribute, braced values
/// understood, so that no piece of a password is ever kept.
QString odbcWithoutPassword(const QString &connectionString);

/// The seconds a log-on waits for the server: the connection string's
/// LoginTimeout (or "Connect Timeout") where it gives a whole number of
/// seconds, else `otherwise`.
int odbcLoginTimeout(const QString &connectionString, int otherwise);

/// What a log-on hands to Qt's ODBC driver: the connection string (without
/// the login and password when they are given apart; a data source's name
/// first, as the driver expects it of a DSN string) and the login and
/// password already quoted, which the driver appends as ";UID=" and ";PWD=".
struct OdbcLogOn
{
    QString connectionString;
    QString userName;
    QString password;
};
OdbcLogOn odbcLogOn(const QString &connectionString, const QString &userName, const QString &password);

} // namespace db
