#include "platform/db/SqliteBackend.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteDeclarations.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandIn.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace db {

SqliteBackend::SqliteBackend(Connection &connection, QString connectionName) : Backend(connection, std::move(connectionName))
{
}

SqliteBackend::~SqliteBackend() = default;

void SqliteBackend::opened(const ConnectionSettings &)
{
    m_currentDatabase.clear();
    const QVariant handle = database().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.data());
    if (m_handle) {
        installSqliteFunctions(m_handle);
        applyTimeouts();
        m_declarations = std::make_unique<SqliteDeclarations>(m_handle);
    }
}

void SqliteBackend::closing()
{
    m_declarations.reset();
    if (m_handle) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        forgetSqliteHandle(m_handle);
        m_handle = nullptr;
    }
}

void SqliteBackend::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_handle)
        applyTimeouts();
}

/// Interrupts a statement that runs longer than the command timeout.
int SqliteBackend::progress(void *data)
{
    const auto *backend = static_cast<const SqliteBackend *>(data);
    return backend->m_commandTimeout > 0 && backend->m_statementTimer.isValid()
           && backend->m_statementTimer.elapsed() > qint64(backend->m_commandTimeout) * 1000;
}

void SqliteBackend::applyTimeouts()
{
    // Another program's lock is waited for as long as a statement may run.
    sqlite3_busy_timeout(m_handle, qMax(m_commandTimeout, 1) * 1000);
    sqlite3_progress_handler(m_handle, m_commandTimeout > 0 ? 20000 : 0, m_commandTimeout > 0 ? progress : nullptr, this);
}

void SqliteBackend::statementStarted()
{
    m_statementTimer.start();
}

void SqliteBackend::statementFinished()
{
    m_statementTimer.invalidate();
}

bool SqliteBackend::isTimeout(int nativeCode) const
{
    return m_handle && nativeCode == SQLITE_INTERRUPT;
}

bool SqliteBackend::isBusy(int nativeCode) const
{
    // SQLITE_BUSY and its extended codes: the busy timeout ran out.
    return (nativeCode & 0xff) == SQLITE_BUSY;
}

QVariantList SqliteBackend::bindable(const QVariantList &values) const
{
    // The stand-in stores dates as text that sorts and compares as dates.
    QVariantList result;
    result.reserve(values.size());
    for (const QVariant &value : values) {
        if (value.isNull()) {
            result << value;
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::QDate:
            result << formatSqlDateTime(value.toDate().startOfDay());
            break;
        case QMetaType::QDateTime:
            result << formatSqlDateTime(value.toDateTime());
            break;
        case QMetaType::QTime:
            result << value.toTime().toString(QStringLiteral("HH:mm:ss"));
            break;
        case QMetaType::Bool:
            result << int(value.toBool());
            break;
        default:
            result << value;
        }
    }
    return result;
}

Recordset SqliteBackend::runTranslated(const TranslatedStatement &statement, const QVariantList &values, int *rowsAffected)
{
    switch (statement.kind) {
    case TranslatedStatement::NoOp:
        if (!statement.useDatabase.isEmpty())
            m_currentDatabase = statement.useDatabase.toUpper();
        if (rowsAffected)
            *rowsAffected = 0;
        return {};
    case TranslatedStatement::Procedure: {
        QVariantList arguments;
        for (const ProcedureArgument &argument : statement.arguments)
            arguments << (argument.parameter >= 0 ? values.value(argument.parameter) : argument.literal);
        Recordset rows = runStandInProcedure(m_connection, statement.procedure, arguments, m_currentDatabase);
        if (rowsAffected)
            *rowsAffected = -1;
        return rows;
    }
    case TranslatedStatement::Sql:
        break;
    }
    if (statement.readsCatalogue)
        refreshStandInCatalogue(m_connection, m_currentDatabase);
    return m_connection.runNative(statement.text, statement.bind(values), rowsAffected);
}

Recordset SqliteBackend::run(const Sql &sql, int *rowsAffected)
{
    Recordset last;
    bool haveRows = false;
    int affected = 0;
    for (const TranslatedStatement &statement : translateTsql(sql.text(), m_declarations.get())) {
        Recordset rows = runTranslated(statement, sql.values(), &affected);
        for (const int column : statement.unnamedColumns)
            rows.setFieldName(column, QString());
        if (rows.fieldCount() > 0 || !haveRows) {
            haveRows = rows.fieldCount() > 0;
            last = std::move(rows);
        }
    }
    if (rowsAffected)
        *rowsAffected = affected;
    return last;
}

Recordset SqliteBackend::callProcedure(const QString &fullName, const QVariantList &args)
{
    return runStandInProcedure(m_connection, fullName, args, m_currentDatabase);
}

void SqliteBackend::control(const QString &text)
{
    exec(text, {}, nullptr);
}

void SqliteBackend::begin()
{
    if (!m_handle) {
        if (!database().transaction())
            raise(database().lastError(), QStringLiteral("BeginTrans"));
        return;
    }
    control(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::commit()
{
    if (!m_handle) {
        if (!database().commit())
            raise(database().lastError(), QStringLiteral("CommitTrans"));
        return;
    }
    control(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback()
{
    if (!m_handle) {
        if (!database().rollback())
            raise(database().lastError(), QStringLiteral("RollbackTrans"));
        return;
    }
    // SQLite may have rolled the transaction back itself (an interrupted
    // write, a full disk): then there is nothing left to undo.
    if (!sqlite3_get_autocommit(m_handle))
        control(QStringLiteral("ROLLBACK"));
}

void SqliteBackend::savePoint(const QString &name)
{
    control(QStringLiteral("SAVEPOINT ") + name);
}

void SqliteBackend::releaseSavePoint(const QString &name)
{
    control(QStringLiteral("RELEASE ") + name);
}

void SqliteBackend::rollbackToSavePoint(const QString &name)
{
    control(QStringLiteral("ROLLBACK TO ") + name);
    control(QStringLiteral("RELEASE ") + name);
}

EngineTransaction SqliteBackend::engineTransaction()
{
    if (!m_handle)
        return EngineTransaction::Unknown;
    return sqlite3_get_autocommit(m_handle) ? EngineTransaction::Lost : EngineTransaction::Usable;
}

QString SqliteBackend::counterStatement(const QString &table, const QString &column, const QString &where) const
{
    return QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 %3 RETURNING %2").arg(table, column, where);
}

} // namespace db
