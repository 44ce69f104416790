#include "platform/db/Connection.h"

#include "platform/db/Backend.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QScopeGuard>

Q_LOGGING_CATEGORY(lcSql, "station.sql")

namespace db {

namespace {
Connection *g_shared = nullptr;
QAtomicInteger<int> g_connectionSerial = 0;
QAtomicInteger<quint64> g_sessionSerial = 0;

} // namespace

template <class Body>
auto Connection::call(const QString &what, Body &&body) -> decltype(body())
{
    const CallClock::Scope scope(m_clock, what);
    if (scope.outermost() && m_transactionDepth == 0)
        reopenIfLost(what);
    try {
        return body();
    } catch (const DbError &error) {
        if (!scope.outermost())
            throw;
        // Whatever the cancelled statement answered, the nurse stopped it.
        if (error.fault() == DbError::Fault::None && !m_clock.stopped())
            throw;
        raiseInNurseWords(error, what);
    }
}

void Connection::raiseInNurseWords(const DbError &error, const QString &what)
{
    FaultPlace place;
    place.what = what;
    place.where = m_settings.isOdbc() ? m_settings.serverName() : m_settings.sqliteFile;
    place.inSave = m_transactionDepth > 0;
    place.atCommit = m_committing;
    // The stand-in rolls back a COMMIT it did not finish; the server may
    // have kept one whose answer was lost.
    place.engineMayKeepCommit = m_settings.dialect == Dialect::SqlServer;
    place.background = m_clock.inBackground();
    place.stopped = m_clock.stopped();
    place.databaseMissing = m_backend && m_backend->databaseMissing();
    place.waitedMs = m_clock.elapsed();
    place.boundMs = m_clock.boundMs();
    // The bound the call waited for (a log-on's is its own), as the nurse was shown it.
    place.commandTimeout = m_clock.inBackground() ? m_clock.commandTimeout() : int(m_clock.boundMs() / 1000);
    const FaultOutcome outcome = policy::outcomeOf(error, place);
    if (outcome.reopen)
        m_reopening.markLost();
    if (outcome.transactionLost && m_backend)
        m_backend->saves().lose();
    DbError told = outcome.told;
    if (outcome.gaveUp)
        m_clock.noteGaveUp(told);
    throw told;
}

void Connection::reopenIfLost(const QString &what)
{
    m_reopening.reopenIfLost(m_backend, what, wiring());
}

Connection::Connection()
    : m_name(QStringLiteral("station-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1))), m_reopening(m_clock, m_counters, m_name)
{
}

Connection::~Connection()
{
    close();
    if (g_shared == this)
        g_shared = nullptr;
}

void Connection::open(const ConnectionSettings &settings)
{
    close();
    // The log-on is a call of its own: the window shows its wait, and the
    // nurse may abandon it (see WaitObserver::stopAsked()).
    const CallClock::Scope scope(m_clock, QStringLiteral("open"));
    m_clock.setOpening(true);
    const auto opened = qScopeGuard([this] { m_clock.setOpening(false); });
    m_settings = settings;
    m_settings.password.clear();
    m_settings.odbcConnectionString = odbcWithoutPassword(settings.odbcConnectionString);
    // A password written into the string is the log-on's own too.
    const QString password = !settings.password.isEmpty() || !settings.isOdbc()
                                 ? settings.password
                                 : odbcAttribute(settings.odbcConnectionString, {QStringLiteral("PWD"), QStringLiteral("Password")});
    m_backend = m_reopening.open(m_settings, password, wiring());
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_counters.restart();
    m_transactionDepth = 0;
}

void Connection::openOnWire(StatementWire wire, StatementWire unprepared)
{
    close();
    m_backend = m_reopening.openOnWire(std::move(wire), std::move(unprepared), wiring());
    m_settings = ConnectionSettings::odbc(QString());
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_counters.restart();
    m_transactionDepth = 0;
}

void Connection::retireBackend()
{
    Backend::retire(std::move(m_backend));
}

bool Connection::transactionLost() const
{
    return m_backend && m_backend->saves().lost();
}

CallCounts Connection::counters() const
{
    CallCounts counts = m_counters.counts();
    counts.cachedStatements = m_backend ? m_backend->cachedStatements() : 0;
    return counts;
}

void Connection::setTraceEnabled(bool enabled)
{
    m_trace = enabled;
    if (m_backend)
        m_backend->setTraceEnabled(enabled);
}

void Connection::close()
{
    retireBackend();
    m_transactionDepth = 0;
    m_reopening.forget();
    m_clock.clearGaveUp();
}

bool Connection::isOpen() const
{
    return m_backend && m_backend->isOpen();
}

QString Connection::connectionString() const
{
    return m_settings.isOdbc() ? m_settings.odbcConnectionString : m_settings.sqliteFile;
}

void Connection::setStatementHook(StatementHook *hook)
{
    m_statementHook = hook;
    if (m_backend)
        m_backend->setStatementHook(hook);
}

void Connection::setCommandTimeout(int seconds)
{
    m_clock.setCommandTimeout(seconds);
    if (m_backend)
        m_backend->setCommandTimeout(seconds);
}

QSqlDatabase Connection::database() const
{
    return m_backend ? m_backend->database() : QSqlDatabase();
}

QString Connection::currentDatabase() const
{
    if (!m_backend)
        return {};
    // Asking the server is a call of its own, with the same bounds.
    auto *self = const_cast<Connection *>(this);
    return self->call(QStringLiteral("DB_NAME()"), [&] {
        const CallCounters::Trip trip(self->m_counters);
        return m_backend->currentDatabase();
    });
}

void Connection::restoreCurrentDatabase(const QString &name)
{
    call(QStringLiteral("USE"), [&] {
        checkUsable(QStringLiteral("USE"));
        const CallCounters::Trip trip(m_counters, name.isEmpty() ? 0 : 1);
        m_backend->restoreCurrentDatabase(name);
    });
}

void Connection::useDatabase(const QString &database)
{
    if (!isPlainName(database) || database.contains(u'.'))
        throw DbError(QStringLiteral("Invalid database name: %1").arg(database), QStringLiteral("USE"));
    restoreCurrentDatabase(database);
}

KeepCurrentDatabase::KeepCurrentDatabase(Connection &connection)
    : m_connection(connection), m_name(connection.currentDatabase())
{
}

KeepCurrentDatabase::KeepCurrentDatabase(Connection &connection, QString name)
    : m_connection(connection), m_name(std::move(name))
{
}

KeepCurrentDatabase::~KeepCurrentDatabase()
{
    try {
        m_connection.restoreCurrentDatabase(m_name);
    } catch (...) {
        // A connection that cannot take the statement has lost its session;
        // the next statement reports that.
    }
}

void Connection::checkUsable(const QString &what) const
{
    if (!isOpen())
        throw DbError(policy::notOpenWords(), what);
    if (transactionLost())
        throw DbError(policy::lostTransactionWords(), what);
}

Recordset Connection::runNative(const QString &text, const QVariantList &values, int *rowsAffected)
{
    return call(text, [&] {
        checkUsable(text);
        return m_backend->runNative(text, values, rowsAffected);
    });
}

namespace {

StatementRule &statementRule()
{
    static StatementRule rule;
    return rule;
}

void keepRule(const QString &text, const QVariantList &values)
{
    if (const StatementRule &rule = statementRule())
        rule(text, values);
}

} // namespace

void setStatementRule(StatementRule rule)
{
    statementRule() = std::move(rule);
}

int Connection::execute(const Sql &sql)
{
    keepRule(sql.text(), sql.values());
    return call(sql.text(), [&] {
        checkUsable(sql.text());
        const CallCounters::Trip trip(m_counters);
        int affected = 0;
        m_backend->run(sql, &affected);
        return affected;
    });
}

Recordset Connection::query(const Sql &sql)
{
    keepRule(sql.text(), sql.values());
    return call(sql.text(), [&] {
        checkUsable(sql.text());
        const CallCounters::Trip trip(m_counters);
        return m_backend->run(sql, nullptr);
    });
}

Recordset Connection::runBatch(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    const Sql sent = serverRequest(request);
    const QString &what = sent.text();
    keepRule(what, sent.values());
    return call(what, [&] {
        checkUsable(what);
        const CallCounters::Trip trip(m_counters);
        return m_backend->runRequest(request, results);
    });
}

Recordset Connection::runBatchAsSave(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    const Sql sent = serverSaveRequest(request);
    const QString &what = sent.text();
    keepRule(what, sent.values());
    if (m_transactionDepth != 0)
        throw DbError(QStringLiteral("A save of one batch begins and commits its own transaction: it cannot run inside another."),
                      what);
    // The call carries the save's COMMIT: a fault on its way is told by
    // what the engine may have kept (CallPolicy).
    m_committing = true;
    const auto committed = qScopeGuard([this] { m_committing = false; });
    try {
        return call(what, [&] {
            checkUsable(what);
            const CallCounters::Trip trip(m_counters);
            ++m_transactionDepth;
            Recordset rows;
            try {
                rows = m_backend->runSaveRequest(request, results);
            } catch (const DbError &error) {
                // An engine that begins apart (the stand-in) found the
                // connection lost at its BEGIN: nothing of the save went
                // out, and it runs on the connection opened again.
                if (m_backend->saves().inSave() || !policy::beginRunsAgain(error, 0))
                    throw;
                m_transactionDepth = 0;
                m_reopening.markLost();
                reopenIfLost(what);
                ++m_transactionDepth;
                if (results)
                    results->clear();
                rows = m_backend->runSaveRequest(request, results);
            }
            --m_transactionDepth;
            return rows;
        });
    } catch (...) {
        // Whatever the engine still holds of the save is undone (the
        // server's own rollback may have ended it already).
        if (m_transactionDepth > 0 && m_backend && m_backend->saves().inSave()) {
            try {
                rollbackTrans();
            } catch (...) {
                // The error that ended the save is the one the caller needs.
            }
        }
        m_transactionDepth = 0;
        throw;
    }
}

Recordset Connection::callProcedure(const QString &fullName, const QVariantList &args)
{
    return call(fullName, [&] {
        checkUsable(fullName);
        if (m_settings.dialect == Dialect::SqlServer && !isPlainName(fullName))
            throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
        const CallCounters::Trip trip(m_counters);
        return m_backend->callProcedure(fullName, args);
    });
}

void Connection::beginTrans()
{
    const QString what = QStringLiteral("BeginTrans");
    call(what, [&] {
        checkUsable(what);
        const CallCounters::Trip trip(m_counters);
        try {
            m_backend->saves().begin();
        } catch (const DbError &error) {
            if (!policy::beginRunsAgain(error, m_transactionDepth))
                throw;
            m_reopening.markLost();
            reopenIfLost(what);
            m_backend->saves().begin();
        }
        ++m_transactionDepth;
    });
}

void Connection::commitTrans()
{
    const QString what = QStringLiteral("CommitTrans");
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), what);
    // The outermost COMMIT decides the save: a fault on its way is told by
    // what the engine may have kept (CallPolicy).
    m_committing = m_transactionDepth == 1;
    const auto committed = qScopeGuard([this] { m_committing = false; });
    call(what, [&] {
        checkUsable(what);
        // The server keeps a save point until the end: only the outermost
        // commit is sent.
        const CallCounters::Trip trip(m_counters, m_transactionDepth == 1 ? 1 : 0);
        m_backend->saves().commit();
        --m_transactionDepth;
    });
}

void Connection::rollbackTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("RollbackTrans"));
    if (!isOpen())
        throw DbError(policy::notOpenWords(), QStringLiteral("RollbackTrans"));
    // No call of its own: a rollback waits for no lock, and must go
    // through even when asked from inside a shown wait.
    const bool lost = transactionLost();
    const CallCounters::Trip trip(m_counters, lost && m_transactionDepth > 1 ? 0 : 1);
    const int level = m_transactionDepth--;
    if (level == 1 && m_reopening.lost()) {
        try {
            m_backend->saves().rollback();
        } catch (const DbError &) {
            // The connection is gone, and with it the transaction: the
            // engine has undone it already.
        }
        return;
    }
    m_backend->saves().rollback();
}

qint64 Connection::nextCounterValue(const QString &table, const QString &column, const Sql &where)
{
    if (!isPlainName(table) || !isPlainName(column) || column.contains(u'.'))
        throw DbError(QStringLiteral("Not a counter name: %1.%2").arg(table, column), QStringLiteral("nextCounterValue"));
    checkUsable(QStringLiteral("nextCounterValue"));
    const QString condition = where.text().trimmed();
    const bool hasWhere = condition.startsWith(QLatin1String("where"), Qt::CaseInsensitive);
    const QString whereText = condition.isEmpty() ? QString() : (hasWhere ? QString() : QStringLiteral("WHERE ")) + condition;
    // One statement that adds one and answers the new value: the row stays
    // locked from the read to the write on both engines.
    const Recordset rows = query(Sql(m_backend->counterStatement(table, column, whereText), where.values()));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The counter %1 of %2 has no row to take a number from.").arg(column, table),
                      QStringLiteral("nextCounterValue"));
    return rows.value(0, 0).toLongLong();
}

namespace {
thread_local Connection *t_connection = nullptr;
} // namespace

void setThreadConnection(Connection *connection)
{
    t_connection = connection;
}

Connection *threadConnection()
{
    return t_connection;
}

Connection &shared()
{
    if (Connection *own = threadConnection())
        return *own;
    if (!g_shared)
        throw DbError(policy::notOpenWords());
    return *g_shared;
}

bool hasShared()
{
    return threadConnection() != nullptr || g_shared != nullptr;
}

void setShared(Connection *connection)
{
    g_shared = connection;
}

} // namespace db
