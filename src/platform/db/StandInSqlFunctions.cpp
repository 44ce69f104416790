#include "platform/db/StandInSqlFunctions.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

QMutex g_registryMutex;

QHash<QString, StandInSqlFunction> &functions()
{
    static QHash<QString, StandInSqlFunction> registry;
    return registry;
}

/// "STATION.dbo.fn_X", "Station..fn_X" and "STATION.fn_X" name one function;
/// the server finds it without regard to case.
QString keyOf(QString name)
{
    name.replace(QStringLiteral(".dbo."), QStringLiteral("."), Qt::CaseInsensitive).replace(QStringLiteral(".."), QStringLiteral("."));
    return name.toLower();
}

} // namespace

void registerStandInSqlFunction(const QString &name, int argumentCount, const QString &sqliteExpression)
{
    const QMutexLocker lock(&g_registryMutex);
    functions().insert(keyOf(name), StandInSqlFunction{argumentCount, sqliteExpression});
}

StandInSqlFunction standInSqlFunction(const QString &name)
{
    const QMutexLocker lock(&g_registryMutex);
    return functions().value(keyOf(name));
}

} // namespace db
