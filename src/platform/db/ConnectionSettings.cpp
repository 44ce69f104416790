/*
 * Answers where a connection goes by branching on the driver: ODBC values are read out of the
 * connection string, SQLite ones are cut from the file's path.
 */
#include "platform/db/ConnectionSettings.h"

#include "platform/db/OdbcConnectionString.h"

#include <QFileInfo>

namespace db {

ConnectionSettings ConnectionSettings::forDriver(const QString &driverName)
{
    // Padding is trimmed only here; isOdbc() compares untrimmed, which works because odbc() stores
    // the plain name.
    if (driverName.trimmed().compare(QLatin1String("QODBC"), Qt::CaseInsensitive) == 0)
        return odbc(QString());
    return sqlite(QString());
}

bool ConnectionSettings::isOdbc() const
{
    return driver.compare(QLatin1String("QODBC"), Qt::CaseInsensitive) == 0;
}

QString ConnectionSettings::serverName() const
{
    if (isOdbc())
        return odbcAttribute(odbcConnectionString, {QStringLiteral("SERVER"), QStringLiteral("Data Source"), QStringLiteral("DSN")});
    return QFileInfo(sqliteFile).fileName();
}

QString ConnectionSettings::databaseName() const
{
    if (isOdbc())
        return odbcAttribute(odbcConnectionString, {QStringLiteral("DATABASE"), QStringLiteral("Initial Catalog")});
    // Only the last suffix goes: "ward.2.db" gives "ward.2".
    return QFileInfo(sqliteFile).completeBaseName();
}

QString ConnectionSettings::loginName() const
{
    if (!isOdbc())
        return {};
    // A separately given login wins over one in the string.
    return userName.isEmpty() ? odbcAttribute(odbcConnectionString, {QStringLiteral("UID"), QStringLiteral("User ID")}) : userName;
}

OdbcLogOn odbcLogOn(const ConnectionSettings &settings)
{
    return odbcLogOn(settings.odbcConnectionString, settings.userName, settings.password);
}

} // namespace db
