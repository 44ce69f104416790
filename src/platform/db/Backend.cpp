#include "platform/db/Backend.h"

#include "platform/db/SqlRequest.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db {

namespace {

/// Each opening has a Qt connection name of its own: a connection given up
/// while its thread is stuck in a statement is closed by that thread later,
/// and must not take the one opened in its place with it.
QAtomicInteger<quint64> g_backendSerial = 0;

} // namespace

Backend::Backend(CallClock &clock, CallCounters &counters, QString connectionName)
    : m_clock(clock), m_counters(counters), m_name(QStringLiteral("%1.%2").arg(connectionName).arg(g_backendSerial.fetchAndAddRelaxed(1)))
{
}

Backend::~Backend()
{
    // A backend whose log-on failed half-way (a first statement refused)
    // still lets go of its connection on its own thread.
    if (m_driver && !m_driver->isCurrent() && !m_driver->stuck() && m_driverOpen) {
        try {
            close();
        } catch (...) {
            // Closing raises nothing the caller could answer.
        }
    }
}

void Backend::open(const ConnectionSettings &settings, int connectionTimeout, int commandTimeout)
{
    // The hospital's server answers on a thread of the connection's own, so
    // that a statement waiting for it never freezes the window.
    if (settings.isOdbc())
        m_driver = std::make_unique<DriverThread>();
    // The log-on is bounded by its own timeout, not the command timeout. The
    // job keeps its own copies: a log-on the nurse abandons goes on alone
    // on the thread, which then closes what it opened (see retire()).
    m_loginTimeout = odbcLoginTimeout(settings.odbcConnectionString, connectionTimeout);
    onDriver([this, settings, connectionTimeout, commandTimeout] {
        QSqlDatabase database = QSqlDatabase::addDatabase(settings.driver, m_name);
        if (!database.isValid()) {
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(QStringLiteral("The database driver %1 is not available.").arg(settings.driver), QStringLiteral("open"));
        }
        try {
            configure(database, settings, connectionTimeout, commandTimeout);
        } catch (const DbError &) {
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw;
        }
        const bool isOpen = database.open();
        database.setPassword(QString());
        if (!isOpen) {
            const QSqlError error = database.lastError();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            raise(error, QStringLiteral("open"));
        }
        m_driverOpen = true;
        opened(settings);
    }, QStringLiteral("open"), DriverWait::LogOn);
}

void Backend::configure(QSqlDatabase &database, const ConnectionSettings &settings, int connectionTimeout, int commandTimeout)
{
    // The ODBC road, whichever engine is behind it.
    const OdbcLogOn logOn = odbcLogOn(settings);
    database.setDatabaseName(logOn.connectionString);
    database.setUserName(logOn.userName);
    database.setPassword(logOn.password);
    QStringList options{QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(odbcLoginTimeout(settings.odbcConnectionString, connectionTimeout))};
    if (commandTimeout > 0)
        options << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(commandTimeout);
    database.setConnectOptions(options.join(u';'));
}

void Backend::retire(std::unique_ptr<Backend> backend)
{
    if (!backend)
        return;
    if (backend->m_driver && backend->m_driver->stuck()) {
        // The thread still runs the statement the caller gave up on, with
        // this backend's prepared statement: it closes the connection and
        // destroys the backend itself once that ends.
        DriverThread *driver = backend->m_driver.get();
        Backend *left = backend.release();
        driver->leave([left] {
            // A driver's own transaction still open (the SQLite ODBC
            // driver's) is rolled back first: a connection with one open
            // does not close. The server undoes a transaction of its own
            // when the session closes.
            QSqlDatabase database = left->database();
            if (database.isOpen() && database.driver()->hasFeature(QSqlDriver::Transactions))
                database.rollback();
            database = QSqlDatabase();
            left->close();
            delete left;
        });
        return;
    }
    backend->close();
}

bool Backend::hasDriverConnection() const
{
    return !m_wire && isOpen();
}

void Backend::onDriver(const std::function<void()> &job, const QString &what, DriverWait wait)
{
    if (!m_driver || m_driver->isCurrent()) {
        job();
        return;
    }
    if (m_driver->stuck())
        throw DbError(QStringLiteral("The connection to the database is still busy with a statement that was given up on."), what, 0,
                      DbError::Fault::ConnectionLost);
    const int timeout = m_clock.commandTimeout();
    CallClock::ThreadWait rule(m_clock, wait, m_loginTimeout);
    const auto waiting = [&rule](qint64 waitedMs) {
        switch (rule.next(waitedMs)) {
        case CallClock::WaitStep::Cancel:
            return DriverThread::Wait::Cancel;
        case CallClock::WaitStep::GiveUp:
            return DriverThread::Wait::GiveUp;
        case CallClock::WaitStep::Go:
            break;
        }
        return DriverThread::Wait::Go;
    };
    bool answered = false;
    try {
        answered = m_driver->run(job, waiting);
    } catch (const DbError &error) {
        // The cancel's own error ("operation canceled") is the timeout's.
        if (!rule.cancelled() || error.fault() == DbError::Fault::Timeout || error.fault() == DbError::Fault::Busy)
            throw;
        throw policy::engineError(DbError::Fault::Timeout, error.description(), what, error.number());
    }
    if (!answered && wait == DriverWait::LogOn)
        throw DbError(QStringLiteral("The server did not answer the log-on."), what, 0, DbError::Fault::Timeout);
    if (!answered) {
        qCWarning(lcSql).noquote()
            << QStringLiteral("The database driver did not end a statement cancelled after the command timeout of %1 s; "
                              "the connection is given up and opened again at the next statement: %2")
                   .arg(timeout)
                   .arg(what);
        throw policy::engineError(DbError::Fault::Timeout, QStringLiteral("The database driver did not end the cancelled statement."), what, 0);
    }
}

void Backend::openOnWire(StatementWire wire, StatementWire unprepared)
{
    m_wire = std::move(wire);
    m_unpreparedWire = std::move(unprepared);
}

void Backend::close()
{
    m_wire = nullptr;
    m_unpreparedWire = nullptr;
    if (m_driver && !m_driver->isCurrent() && m_driver->stuck())
        return;
    onDriver([&] {
        m_statements.clear();
        if (!QSqlDatabase::contains(m_name))
            return;
        closing();
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }, QStringLiteral("close"), DriverWait::Unbounded);
    m_driverOpen = false;
    // Closed, the thread ends (unless this runs on it, as the last job of
    // a thread left to itself).
    if (m_driver && !m_driver->isCurrent())
        m_driver.reset();
}

bool Backend::isOpen() const
{
    if (m_wire)
        return true;
    // The connection's own flag, not the driver's: asked before every
    // statement, it must not cost a trip to the driver's thread.
    if (m_driver)
        return m_driverOpen;
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Backend::database() const
{
    // Qt hands a connection only to the thread that opened it.
    if (m_driver && !m_driver->isCurrent())
        return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

void Backend::setCommandTimeout(int)
{
}

Recordset Backend::runRequest(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    return run(serverRequest(request), nullptr, results);
}

Recordset Backend::runSaveRequest(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    m_saves.begin();
    Recordset rows = runRequest(request, results);
    m_saves.commit();
    return rows;
}

DbError::Fault Backend::faultOf(int, const QString &) const
{
    return DbError::Fault::None;
}


void Backend::raise(const QSqlError &error, const QString &what) const
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    throw policy::engineError(faultOf(numeric ? code : 0, text), text, what, numeric ? serverErrorNumber(code) : 0);
}

void Backend::raiseWireError(const DbError &error, const QString &text) const
{
    if (error.fault() != DbError::Fault::None)
        throw error;
    throw policy::engineError(faultOf(error.number(), error.description()), error.description(), text, error.number());
}

void Backend::beforeSending(const QString &text)
{
    if (m_lost)
        throw DbError(QStringLiteral("The connection to the database is lost."), text, 0, DbError::Fault::ConnectionLost);
    StatementHook *hook = m_statementHook;
    if (!hook)
        return;
    try {
        hook->sending(text);
    } catch (const DbError &error) {
        // Taken as the engine's own answer, with what the engine does then.
        if (error.fault() == DbError::Fault::ConnectionLost)
            m_lost = true;
        if (error.fault() == DbError::Fault::ConnectionLost || error.fault() == DbError::Fault::DeadlockVictim)
            sessionEnded();
        throw;
    }
}

void Backend::afterSending(const QString &text)
{
    StatementHook *hook = m_statementHook;
    if (!hook)
        return;
    try {
        hook->sent(text);
    } catch (const DbError &error) {
        if (error.fault() != DbError::Fault::ConnectionLost)
            throw;
        // The statement ran and its answer was lost: the server ends the
        // session, and with it the transaction still open; what it had
        // already committed stays. The policy is told when the statement's
        // work outlives the session (no transaction of the engine's was
        // left open to undo it).
        const bool kept = isOpen() && engineTransaction() != EngineTransaction::Usable;
        m_lost = true;
        sessionEnded();
        DbError lost = error;
        if (kept)
            lost.withRanBeforeLost();
        throw lost;
    }
}

Recordset Backend::runNative(const QString &text, const QVariantList &values, int *rowsAffected, bool direct)
{
    const CallClock::Scope scope(m_clock, text);
    for (int attempt = 1;; ++attempt) {
        QElapsedTimer timer;
        timer.start();
        // A read that a stand-in function makes while a statement runs
        // counts too: a read per row hidden inside one statement is what
        // the count is there to show.
        m_counters.countStatement();
        try {
            Recordset rows = direct ? execDirect(text) : exec(text, values, rowsAffected);
            // Only the text: the bound values hold patient data.
            if (m_trace)
                qCInfo(lcSql).noquote() << timer.elapsed() << "ms" << text;
            return rows;
        } catch (const DbError &error) {
            // The server undid only this statement, which ran on its own:
            // a read runs once more, as the server's words ask.
            if (!m_saves.inSave() && policy::statementRunsAgain(error, text, attempt))
                continue;
            // The failure is noted for the save's state, then goes on.
            m_saves.noteFailure();
            throw;
        }
    }
}

QVariant Backend::textIsNeverNull(const QVariant &value)
{
    // Qt writes a null QString as NULL, but the text of an empty box is an
    // empty text, as the hospital's other programs write it ("where
    // RecordStatus = ''" must find it). NULL is written only for a null
    // QVariant.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}

Recordset Backend::results(QSqlQuery &query)
{
    return query.isSelect() ? readRows(query) : Recordset();
}

Recordset Backend::execDirect(const QString &text)
{
    beforeSending(text);
    if (m_wire) {
        Recordset rows;
        try {
            rows = m_unpreparedWire ? m_unpreparedWire(text, {}) : m_wire(text, {});
        } catch (const DbError &error) {
            raiseWireError(error, text);
        }
        afterSending(text);
        return rows;
    }
    const bool wantsAll = m_allResults != nullptr;
    const auto body = [this, text, wantsAll](Answer &answer) {
        m_resultsSink = wantsAll ? &answer.all : nullptr;
        QSqlQuery query(database());
        query.setForwardOnly(true);
        statementStarted();
        if (!query.exec(text)) {
            const QSqlError error = query.lastError();
            statementFinished();
            raise(error, text);
        }
        try {
            answer.rows = results(query);
        } catch (...) {
            statementFinished();
            throw;
        }
        statementFinished();
    };
    Recordset rows = answered(body, text);
    afterSending(text);
    return rows;
}

Recordset Backend::exec(const QString &text, const QVariantList &values, int *rowsAffected)
{
    beforeSending(text);
    if (m_wire) {
        if (rowsAffected)
            *rowsAffected = 0;
        Recordset rows;
        try {
            rows = m_wire(text, values);
        } catch (const DbError &error) {
            raiseWireError(error, text);
        }
        afterSending(text);
        return rows;
    }
    const bool wantsAll = m_allResults != nullptr;
    // Every placeholder gets this run's value; one the caller left out is
    // NULL, never the value of the run before.
    const auto body = [this, text, bound = bindable(values), wantsAll](Answer &answer) {
        m_resultsSink = wantsAll ? &answer.all : nullptr;
        std::shared_ptr<StatementCache::Prepared> statement = m_statements.ready(text);
        if (!statement) {
            statement = std::make_shared<StatementCache::Prepared>(database());
            statement->query.setForwardOnly(true);
            if (!statement->query.prepare(text))
                raise(statement->query.lastError(), text);
            prepared(statement->query);
            answer.prepared = true;
            m_statements.keep(text, statement);
        }
        m_statements.use(*statement);
        QSqlQuery &query = statement->query;

        const int count = qMax(int(bound.size()), statement->boundCount);
        for (int i = 0; i < count; ++i)
            query.bindValue(i, i < bound.size() ? textIsNeverNull(bound.at(i)) : QVariant());
        statement->boundCount = int(bound.size());

        // An error leaves the engine's statement in a state not worth trusting
        // again: the next run of the text prepares it afresh.
        const auto forget = [&] { m_statements.forget(text, statement); };
        // While it runs, the statement may be cancelled from the waiting
        // thread (past the command timeout); no longer once it is done.
        const auto running = [&](bool on) {
            if (m_driver)
                m_driver->setRunningStatement(on ? DriverThread::statementHandle(query) : nullptr);
        };
        statement->busy = true;
        statementStarted();
        running(true);
        if (!query.exec()) {
            running(false);
            const QSqlError error = query.lastError();
            query.finish();
            statement->busy = false;
            statementFinished();
            forget();
            raise(error, text);
        }
        try {
            answer.rows = results(query);
        } catch (...) {
            // The statement is finished and forgotten before the error goes on.
            running(false);
            query.finish();
            statement->busy = false;
            statementFinished();
            forget();
            throw;
        }
        running(false);
        answer.rowsAffected = query.numRowsAffected();
        if (query.lastError().isValid())
            forget();
        // Done with the rows: the engine lets go of what the statement held
        // (SQLite's read lock) while the statement stays prepared.
        query.finish();
        statement->busy = false;
        statementFinished();
        if (StatementCache::changesSchema(text))
            m_statements.clear();
    };
    Recordset rows = answered(body, text, rowsAffected);
    afterSending(text);
    return rows;
}

template <class Body>
Recordset Backend::answered(const Body &body, const QString &text, int *rowsAffected)
{
    Answer answer;
    if (!m_driver) {
        body(answer);
    } else {
        // On the driver's thread the answer lives apart from this frame: a
        // statement the caller gave up on still writes it when it ends.
        auto shared = std::make_shared<Answer>();
        onDriver([body, shared] { body(*shared); }, text);
        answer = std::move(*shared);
    }
    if (answer.prepared)
        m_counters.countPrepared();
    if (rowsAffected)
        *rowsAffected = answer.rowsAffected;
    if (m_allResults)
        *m_allResults << answer.all;
    return std::move(answer.rows);
}

} // namespace db
