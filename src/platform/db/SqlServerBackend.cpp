#include "platform/db/SqlServerBackend.h"

#include "platform/db/SqlRequest.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

namespace db {

Recordset SqlServerBackend::results(QSqlQuery &query)
{
    // A procedure may send row counts and several results: its last result
    // with columns is the answer.
    Recordset rows = Backend::results(query);
    if (m_resultsSink && rows.fieldCount() > 0)
        *m_resultsSink << rows;
    while (query.nextResult()) {
        if (query.isSelect()) {
            rows = readRows(query);
            if (m_resultsSink)
                *m_resultsSink << rows;
        }
    }
    // An error after the first result (a batch's later statement, a
    // procedure's RAISERROR after a result set) comes with the next result,
    // not with the execution: it must not pass as success.
    if (query.lastError().isValid())
        raise(query.lastError(), query.lastQuery());
    return rows;
}

namespace {

/// Server errors that say the connection is gone: the network's (a reset,
/// a timeout, a pipe closed), the session killed or its server failing over.
bool meansConnectionLost(int number, const QString &text)
{
    static const QList<int> numbers = {
        64,    // the specified network name is no longer available
        121,   // the semaphore timeout period has expired
        233,   // no process is on the other end of the pipe
        596,   // the session is in the kill state
        3980,  // the request failed to run because the batch is aborted (session closed)
        10053, // an established connection was aborted
        10054, // an existing connection was forcibly closed
        10060, // the server did not answer in time
    };
    if (numbers.contains(number))
        return true;
    // The ODBC driver's states of a link that failed or closed.
    for (const char *state : {"08S01", "08001", "08003", "08007", "Communication link failure"}) {
        if (text.contains(QLatin1String(state), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

DbError::Fault SqlServerBackend::faultOf(int number, const QString &text) const
{
    if (number == DbError::kDeadlockVictim)
        return DbError::Fault::DeadlockVictim;
    // LOCK_TIMEOUT ran out: another session held what the statement needed.
    if (number == kLockTimeoutExpired)
        return DbError::Fault::Busy;
    // No room left in the database's files (1105) or its log (9002).
    if (number == 1105 || number == 9002)
        return DbError::Fault::DiskFull;
    if (text.contains(QLatin1String("HYT00")) || text.contains(QLatin1String("Query timeout expired"), Qt::CaseInsensitive))
        return DbError::Fault::Timeout;
    if (meansConnectionLost(number, text))
        return DbError::Fault::ConnectionLost;
    return DbError::Fault::None;
}

Recordset SqlServerBackend::run(const Sql &sql, int *rowsAffected, QList<Recordset> *results)
{
    m_allResults = results;
    const auto stopCollecting = qScopeGuard([this] { m_allResults = nullptr; });
    Recordset rows = runNative(sql.text(), sql.values(), rowsAffected);
    // A wire answers with one result, which is then all there is.
    if (results && results->isEmpty() && rows.fieldCount() > 0)
        *results << rows;
    return rows;
}

QString SqlServerBackend::lockTimeoutStatement(int seconds)
{
    // -1 waits as long as the lock lasts: the server's own default.
    return QStringLiteral("SET LOCK_TIMEOUT %1").arg(seconds > 0 ? qint64(seconds) * 1000 : -1);
}

void SqlServerBackend::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (hasDriverConnection())
        execDirect(lockTimeoutStatement(seconds));
}

void SqlServerBackend::opened(const ConnectionSettings &)
{
    // A statement the server blocks behind another session's lock waits no
    // longer than the command timeout, and fails with its own error (1222).
    execDirect(lockTimeoutStatement(m_commandTimeout));
}

void SqlServerBackend::prepared(QSqlQuery &query)
{
    // And no statement runs longer than the command timeout, whatever it
    // waits for: the driver cancels it (HYT00).
    if (m_commandTimeout <= 0 || !query.result())
        return;
    if (SQLHANDLE statement = DriverThread::statementHandle(query))
        SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_commandTimeout)), 0);
}

Recordset SqlServerBackend::callProcedure(const QString &fullName, const QVariantList &args)
{
    return runNative(procedureCallText(fullName, int(args.size())), args);
}

QString SqlServerBackend::currentDatabase()
{
    const Recordset rows = runNative(QStringLiteral("SELECT DB_NAME()"));
    return rows.eof() ? QString() : rows.value(0, 0).toString();
}

void SqlServerBackend::restoreCurrentDatabase(const QString &name)
{
    // The database switch goes as the transaction statements go, unprepared,
    // so that the session keeps it (a prepared text runs as a call, and a
    // call's USE ends with it).
    if (name.isEmpty())
        return;
    // The name is the one DB_NAME() gave; bracketed, it can only name a database.
    QString quoted = name;
    quoted.replace(u']', QStringLiteral("]]"));
    runNative(QStringLiteral("USE [%1]").arg(quoted), {}, nullptr, true);
}

Recordset SqlServerBackend::runSaveRequest(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    // BEGIN and COMMIT go inside the request's one text, a parameterised
    // call that ends with the transaction count it found (serverSaveRequest).
    // Until it has answered, the save is open here: a failure leaves it to
    // the connection's rollback, which ends whatever the server still holds.
    saves().beginCarried();
    Recordset rows = run(serverSaveRequest(request), nullptr, results);
    saves().commitCarried();
    return rows;
}

// The connection stays in the driver's autocommit mode and the transaction
// is spoken to the server: BEGIN TRANSACTION opens it at once, so a save
// point taken before any statement of the save has run is valid. (In the
// driver's manual-commit mode the server's transaction would begin only with
// the first data statement, and SAVE TRANSACTION is none.) The control
// statements go unprepared: the server reads a prepared text as a call, and
// a call may not leave the transaction count other than it found it.
void SqlServerBackend::begin()
{
    execDirect(QStringLiteral("BEGIN TRANSACTION"));
}

void SqlServerBackend::commit()
{
    execDirect(QStringLiteral("COMMIT TRANSACTION"));
}

void SqlServerBackend::rollback()
{
    // The server may have ended the transaction itself (a deadlock's victim,
    // an error that dooms it): then there is nothing left to undo.
    execDirect(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
}

void SqlServerBackend::savePoint(const QString &name)
{
    execDirect(QStringLiteral("SAVE TRANSACTION ") + name);
}

void SqlServerBackend::releaseSavePoint(const QString &)
{
    // The server keeps a save point until the transaction ends.
}

void SqlServerBackend::rollbackToSavePoint(const QString &name)
{
    execDirect(QStringLiteral("ROLLBACK TRANSACTION ") + name);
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
    // The new value comes back through a variable, not OUTPUT: the counter
    // tables of other departments may carry triggers, and the server refuses
    // an OUTPUT without INTO on such a table. The one UPDATE holds the row
    // from its read to its write, so two stations never take one number; a
    // counter without a matching row answers no row.
    return QStringLiteral("DECLARE @n bigint; UPDATE %1 SET @n = %2 = isnull(%2, 0) + 1 %3; SELECT @n AS %2 WHERE @n IS NOT NULL")
        .arg(table, column, where);
}

} // namespace db
