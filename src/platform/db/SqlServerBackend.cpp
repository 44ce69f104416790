#include "platform/db/SqlServerBackend.h"

#include "platform/db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {

Recordset SqlServerBackend::results(QSqlQuery &query)
{
    // A procedure may send row counts and several results: its last result
    // with columns is the answer.
    Recordset rows = Backend::results(query);
    while (query.nextResult()) {
        if (query.isSelect())
            rows = readRows(query);
    }
    return rows;
}

Recordset SqlServerBackend::run(const Sql &sql, int *rowsAffected)
{
    return m_connection.runNative(sql.text(), sql.values(), rowsAffected);
}

Recordset SqlServerBackend::callProcedure(const QString &fullName, const QVariantList &args)
{
    QStringList marks;
    for (int i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    return m_connection.runNative(QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))).trimmed(), args);
}

QString SqlServerBackend::currentDatabase()
{
    const Recordset rows = m_connection.runNative(QStringLiteral("SELECT DB_NAME()"));
    return rows.eof() ? QString() : rows.value(0, 0).toString();
}

void SqlServerBackend::restoreCurrentDatabase(const QString &name)
{
    if (name.isEmpty())
        return;
    // The name is the one DB_NAME() gave; bracketed, it can only name a database.
    QString quoted = name;
    quoted.replace(u']', QStringLiteral("]]"));
    m_connection.runNative(QStringLiteral("USE [%1]").arg(quoted));
}

void SqlServerBackend::begin()
{
    if (!database().transaction())
        raise(database().lastError(), QStringLiteral("BeginTrans"));
}

void SqlServerBackend::commit()
{
    if (!database().commit())
        raise(database().lastError(), QStringLiteral("CommitTrans"));
}

void SqlServerBackend::rollback()
{
    if (!database().rollback())
        raise(database().lastError(), QStringLiteral("RollbackTrans"));
}

void SqlServerBackend::savePoint(const QString &name)
{
    exec(QStringLiteral("SAVE TRANSACTION ") + name, {}, nullptr);
}

void SqlServerBackend::releaseSavePoint(const QString &)
{
    // The server keeps a save point until the transaction ends.
}

void SqlServerBackend::rollbackToSavePoint(const QString &name)
{
    exec(QStringLiteral("ROLLBACK TRANSACTION ") + name, {}, nullptr);
}

EngineTransaction SqlServerBackend::engineTransaction()
{
    // 1: open and committable; 0: the server ended it; -1: it can only be
    // rolled back as a whole (a deadlock, XACT_ABORT).
    try {
        const Recordset rows = exec(QStringLiteral("SELECT XACT_STATE()"), {}, nullptr);
        return rows.value(0, 0).toInt() == 1 ? EngineTransaction::Usable : EngineTransaction::Lost;
    } catch (const DbError &) {
        // A state that cannot be read is reported as unknown.
        return EngineTransaction::Unknown;
    }
}

QString SqlServerBackend::counterStatement(const QString &table, const QString &column, const QString &where) const
{
    return QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 OUTPUT inserted.%2 %3").arg(table, column, where);
}

} // namespace db
