#include "platform/db/Connection.h"

#include "platform/db/BackgroundWork.h"
#include "platform/db/Batch.h"

#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/db/SqlServerBackend.h"
#include "platform/db/SqliteBackend.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInteger>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <thread>

Q_LOGGING_CATEGORY(lcSql, "station.sql")

namespace db {

namespace {
Connection *g_shared = nullptr;
QAtomicInteger<int> g_connectionSerial = 0;
QAtomicInteger<quint64> g_sessionSerial = 0;

const QString kNotOpen = QStringLiteral("The database connection is not open.");
const QString kLostTransaction = QStringLiteral(
    "The database ended this transaction after a statement of it failed; nothing of it is written. "
    "It can only be rolled back.");

QString savePointName(int level)
{
    return QStringLiteral("station_%1").arg(level);
}

} // namespace

bool isPlainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*((\\.|\\.\\.|\\.dbo\\.)[A-Za-z_][A-Za-z0-9_]*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

/// One call of the program that the server backend sends as `trips` round
/// trips. Calls made while one runs (a stand-in procedure's statements, the
/// backend's own) are part of its trip and count nothing.
class Connection::Trip
{
public:
    explicit Trip(const Connection &connection, int trips = 1) : m_connection(connection)
    {
        if (m_connection.m_tripDepth++ > 0 || trips == 0)
            return;
        m_connection.m_roundTrips += quint64(trips);
        if (m_connection.m_roundTripLatency.count() > 0)
            std::this_thread::sleep_for(m_connection.m_roundTripLatency * trips);
    }
    ~Trip() { --m_connection.m_tripDepth; }
    Trip(const Trip &) = delete;
    Trip &operator=(const Trip &) = delete;

private:
    const Connection &m_connection;
};

namespace {

WaitObserver *g_waitObserver = nullptr;

// What the nurse is told when the database undid her save for a reason of
// its own: nothing of it is kept, her entries are still in the window.
const QString kConnectionLost = QStringLiteral(
    "The connection to the database was lost. Nothing was saved; your entries are still on the screen. "
    "Try again in a moment.");
const QString kSaveLost = QStringLiteral(
    "The connection to the database was lost during the save, and the database undid it: nothing was saved. "
    "Your entries are still on the screen; save again.");
const QString kCommitInDoubt = QStringLiteral(
    "The connection to the database was lost while the save was being finished: the database may or may not have kept it. "
    "Your entries are still on the screen; look whether the save shows before you save again.");
const QString kUnreachable = QStringLiteral(
    "The database cannot be reached. Nothing was written; your entries are kept. Try again in a moment, or call IT if it goes on.");
const QString kDiskFull = QStringLiteral(
    "The database has no room left to write (its disk is full). Nothing was written; your entries are kept. Please call IT.");
const QString kLogOnStopped = QStringLiteral("The log-on was cancelled before the database answered.");
const QString kDeadlockVictim = QStringLiteral(
    "Another station was saving the same records at the same moment, and the database undid this save: nothing was saved. "
    "Your entries are still on the screen; save again.");

/// Why a log-on to the server failed, for IT: no answer (timeout), refused,
/// unknown host, wrong login, with the SQLSTATE that class stands for, the
/// driver's error number and the seconds waited. The driver's words are
/// read, since the driver manager gives the state only with them.
QString logOnFailure(const DbError &error, qint64 waitedMs, bool abandoned)
{
    const QString text = error.description();
    const auto says = [&text](std::initializer_list<const char *> words) {
        for (const char *word : words) {
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    QString kind;
    QString state;
    if (abandoned) {
        kind = QStringLiteral("abandoned by the user while the server had not answered");
        state = QStringLiteral("HY008");
    } else if (error.number() == 18456 || says({"login failed", "28000", "password"})) {
        kind = QStringLiteral("wrong login");
        state = QStringLiteral("28000");
    } else if (error.fault() == DbError::Fault::Timeout || says({"timeout expired", "timed out", "HYT00", "did not answer"})) {
        kind = QStringLiteral("no answer (timeout)");
        state = QStringLiteral("HYT00");
    } else if (error.number() == 20009 || says({"refused", "unavailable or does not exist"})) {
        // FreeTDS's 20009: the host answered that nothing listens there.
        kind = QStringLiteral("refused");
        state = QStringLiteral("08001");
    } else if (error.number() == 20013 || says({"unknown host", "getaddrinfo", "name or service not known", "could not be resolved", "not found in configuration",
                     "host not found", "no such host", "name resolution"})) {
        kind = QStringLiteral("unknown host");
        state = QStringLiteral("08001");
    } else {
        kind = QStringLiteral("not reached");
        state = QStringLiteral("08001");
    }
    return QStringLiteral("Log-on failure: %1; SQLSTATE %2; driver error %3; after %4 s.")
        .arg(kind, state)
        .arg(error.number())
        .arg(double(waitedMs) / 1000.0, 0, 'f', 1);
}

} // namespace

void setWaitObserver(WaitObserver *observer)
{
    g_waitObserver = observer;
}

/// One call of the program (a statement, a procedure, a transaction's step):
/// its clock bounds every wait inside it, and a wait shown is ended with it.
class Connection::CallScope
{
public:
    CallScope(Connection &connection, const QString &what) : m_connection(connection)
    {
        // A call made while the wait is being shown (from a repaint, never
        // from the nurse's input) would run inside the waiting one.
        if (m_connection.m_inWaitObserver)
            throw DbError::busy(what);
        if (m_connection.m_callDepth == 0) {
            // One click waits once: after a call gave up at its bound, the
            // rest of the same turn of the event loop does not wait again.
            if (const std::optional<DbError> &gaveUp = m_connection.m_gaveUp)
                throw DbError(gaveUp->description(), what, gaveUp->number(), gaveUp->fault());
            m_connection.m_stopped = false;
            m_connection.m_callClock.start();
        }
        ++m_connection.m_callDepth;
    }
    ~CallScope()
    {
        if (--m_connection.m_callDepth > 0)
            return;
        m_connection.m_callClock.invalidate();
        if (m_connection.m_waitShown) {
            m_connection.m_waitShown = false;
            if (g_waitObserver)
                g_waitObserver->waitEnded();
        }
    }
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

    bool outermost() const { return m_connection.m_callDepth == 1; }

private:
    Connection &m_connection;
};

template <class Body>
auto Connection::call(const QString &what, Body &&body) -> decltype(body())
{
    CallScope scope(*this, what);
    if (scope.outermost() && m_transactionDepth == 0)
        reopenIfLost(what);
    try {
        return body();
    } catch (const DbError &error) {
        if (!scope.outermost())
            throw;
        // Whatever the cancelled statement answered, the nurse stopped it.
        if (m_stopped)
            raiseInNurseWords(DbError::stopped(what, error.number()), what);
        if (error.fault() == DbError::Fault::None)
            throw;
        raiseInNurseWords(error, what);
    }
}

qint64 Connection::callElapsed() const
{
    return m_callClock.isValid() ? m_callClock.elapsed() : -1;
}

qint64 Connection::callBoundMs() const
{
    return inBackground() ? kBackgroundBoundMs : qint64(m_commandTimeout) * 1000;
}

bool Connection::noteWaiting()
{
    if (m_stopped)
        return true;
    // Work the nurse did not ask for never shows its wait.
    if (!g_waitObserver || m_inWaitObserver || !m_callClock.isValid() || inBackground())
        return false;
    m_waitShown = true;
    m_inWaitObserver = true;
    try {
        g_waitObserver->waiting(m_callClock.elapsed(), m_opening ? m_connectionTimeout : m_commandTimeout);
        m_stopped = g_waitObserver->stopAsked();
    } catch (...) {
        // Showing the wait must never end the statement that waits.
        qCWarning(lcSql) << "The wait for the database could not be shown";
    }
    m_inWaitObserver = false;
    return m_stopped;
}

void Connection::noteGaveUp(const DbError &error)
{
    // With no event loop running (a test, the start before the main
    // window) there is no turn to end: each call stands on its own. Work
    // the nurse did not ask for gives up early and leaves her clicks alone.
    const int level = QThread::currentThread()->loopLevel();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (level == 0 || !dispatcher || inBackground())
        return;
    m_gaveUp = DbError(error.description(), error.source(), error.number(), error.fault());
    m_gaveUpLevel = level;
    // The turn ends when the loop that ran the click (not a message box's
    // loop inside it) has nothing more to do and goes to sleep.
    m_turnWatch = std::make_unique<QObject>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_turnWatch.get(), [this, connection] {
        if (QThread::currentThread()->loopLevel() > m_gaveUpLevel)
            return;
        QObject::disconnect(*connection);
        m_gaveUp.reset();
    });
}

std::optional<FaultKind> Connection::plannedFaultAt(const QString &text)
{
    if (m_statementTap)
        m_statementTap(text);
    if (!m_plannedFault || --m_statementsToFault > 0)
        return std::nullopt;
    const FaultKind kind = *m_plannedFault;
    m_plannedFault.reset();
    return kind;
}

void Connection::setPlannedFault(FaultKind kind, int atStatement)
{
    m_plannedFault = atStatement > 0 ? std::optional<FaultKind>(kind) : std::nullopt;
    m_statementsToFault = atStatement;
}

void Connection::raiseInNurseWords(const DbError &error, const QString &what)
{
    // IT finds the engine's own words in the program log; the nurse gets
    // what it means for her save.
    const QString where = m_settings.isOdbc() ? m_settings.serverName() : m_settings.sqliteFile;
    switch (error.fault()) {
    case DbError::Fault::ConnectionLost: {
        m_reopenNeeded = true;
        const bool inSave = m_transactionDepth > 0;
        const bool atCommit = inSave && what == QLatin1String("CommitTrans") && m_settings.dialect == Dialect::SqlServer;
        qCWarning(lcSql).noquote() << QStringLiteral("The connection to the database (%1) was lost at %2: %3 (error %4). %5"
                                                     "It is opened again at the next statement outside a transaction.")
                                          .arg(where, what, error.description())
                                          .arg(error.number())
                                          .arg(inSave ? QStringLiteral("The save under way was rolled back. ") : QString());
        if (inSave)
            m_transactionLost = true;
        if (!inSave && m_backend && m_backend->databaseMissing())
            throw DbError(kUnreachable, what, error.number(), error.fault());
        throw DbError(atCommit ? kCommitInDoubt : (inSave ? kSaveLost : kConnectionLost), what, error.number(), error.fault());
    }
    case DbError::Fault::DeadlockVictim:
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) chose the save at %2 as a deadlock's victim and rolled it back: %3")
                                          .arg(where, what, error.description());
        if (m_transactionDepth > 0)
            m_transactionLost = true;
        throw DbError(kDeadlockVictim, what, error.number(), error.fault());
    case DbError::Fault::Busy:
    case DbError::Fault::Timeout: {
        if (inBackground()) {
            qCInfo(lcSql).noquote() << QStringLiteral("Background work gave up on %1 after %2 ms: %3")
                                           .arg(what)
                                           .arg(callElapsed())
                                           .arg(error.description());
            throw error;
        }
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) kept %2 waiting past the command timeout of %3 s: %4")
                                          .arg(where, what)
                                          .arg(m_commandTimeout)
                                          .arg(error.description());
        // A fault that came at once (the server's own answer) is no wait.
        const qint64 bound = callBoundMs();
        if (bound > 0 && callElapsed() + 250 >= bound)
            noteGaveUp(error);
        throw error;
    }
    case DbError::Fault::Stopped: {
        qCWarning(lcSql).noquote() << QStringLiteral("The nurse stopped the wait for the database (%1) at %2 after %3 ms; "
                                                     "the statement was cancelled.")
                                          .arg(where, what)
                                          .arg(callElapsed());
        if (m_transactionDepth > 0)
            m_transactionLost = true;
        const DbError stopped = DbError::stopped(what, error.number());
        noteGaveUp(stopped);
        throw stopped;
    }
    case DbError::Fault::DiskFull:
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) has no room left to write at %2: %3")
                                          .arg(where, what, error.description());
        throw DbError(kDiskFull, what, error.number(), error.fault());
    case DbError::Fault::None:
    case DbError::Fault::CommitInDoubt:
        break;
    }
    throw error;
}

void Connection::reopenIfLost(const QString &what)
{
    // A reopen that failed left no backend: the next call tries again.
    if (!m_reopenNeeded && (!m_backend || !m_backend->connectionLost()))
        return;
    const QString where = m_settings.isOdbc() ? m_settings.serverName() : m_settings.sqliteFile;
    if (m_backend && m_backend->isTheDatabase()) {
        m_backend->takeUpAgain();
        m_reopenNeeded = false;
        m_transactionLost = false;
        ++m_reopenCount;
        qCWarning(lcSql).noquote() << QStringLiteral("The connection to the database (%1) was lost; it is taken up again.").arg(where);
        return;
    }
    // What the program made current is made current again (the stand-in
    // keeps it in the connection; the server starts in the log-on's database).
    if (m_backend && m_settings.dialect == Dialect::Sqlite)
        m_lostDatabase = m_backend->currentDatabase();
    Backend::retire(std::move(m_backend));
    m_reopenNeeded = true;
    try {
        if (m_wire) {
            auto backend = std::make_unique<SqlServerBackend>(*this, m_name);
            backend->openOnWire(m_wire, m_unpreparedWire);
            m_backend = std::move(backend);
        } else {
            // Opening again never makes a new, empty database where the
            // lost one was: a file that is gone is told as unreachable.
            ConnectionSettings settings = m_settings;
            settings.createIfMissing = false;
            openBackend(settings, m_logOnPassword);
        }
    } catch (const DbError &error) {
        qCWarning(lcSql).noquote() << QStringLiteral("The lost connection to the database (%1) could not be opened again: %2 %3")
                                          .arg(where, error.description(), error.detail());
        throw DbError(kUnreachable, what, error.number(), DbError::Fault::ConnectionLost);
    }
    if (!m_lostDatabase.isEmpty())
        m_backend->restoreCurrentDatabase(m_lostDatabase);
    m_lostDatabase.clear();
    m_reopenNeeded = false;
    m_transactionLost = false;
    ++m_reopenCount;
    qCWarning(lcSql).noquote() << QStringLiteral("The connection to the database (%1) was lost; it is open again.").arg(where);
}

ConnectionSettings ConnectionSettings::forDriver(const QString &driverName)
{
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
    return QFileInfo(sqliteFile).completeBaseName();
}

QString ConnectionSettings::loginName() const
{
    if (!isOdbc())
        return {};
    return userName.isEmpty() ? odbcAttribute(odbcConnectionString, {QStringLiteral("UID"), QStringLiteral("User ID")}) : userName;
}

Connection::Connection()
    : m_name(QStringLiteral("station-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    close();
    if (g_shared == this)
        g_shared = nullptr;
}

void Connection::openBackend(const ConnectionSettings &settings, const QString &password)
{
    // The engine decides the backend; the driver is only the road to it.
    std::unique_ptr<Backend> backend;
    if (settings.dialect == Dialect::SqlServer)
        backend = std::make_unique<SqlServerBackend>(*this, m_name);
    else
        backend = std::make_unique<SqliteBackend>(*this, m_name);
    ConnectionSettings logOn = settings;
    logOn.password = password;
    backend->setCommandTimeout(m_commandTimeout);
    QElapsedTimer clock;
    clock.start();
    try {
        backend->open(logOn, m_connectionTimeout, m_commandTimeout);
    } catch (const DbError &error) {
        // A log-on abandoned on the driver's thread ends there, alone.
        Backend::retire(std::move(backend));
        // The user sees the failure in a box; IT finds it in the program log,
        // with where the connection went (never its password) and, for the
        // server, which kind of failure it was and how long it took.
        const QString where = settings.isOdbc() ? QStringLiteral("%1 through ODBC, %2").arg(settings.driver, m_settings.odbcConnectionString)
                                                : QStringLiteral("%1 file %2").arg(settings.driver, settings.sqliteFile);
        DbError failure = m_stopped ? DbError(kLogOnStopped, QStringLiteral("open"), 0, DbError::Fault::Stopped) : error;
        failure.withDetail(settings.isOdbc() ? logOnFailure(error, clock.elapsed(), m_stopped) : error.detail());
        qCWarning(lcSql).noquote() << QStringLiteral("Cannot open the database (%1): %2 %3").arg(where, error.description(), failure.detail());
        throw failure;
    }
    m_backend = std::move(backend);
}

void Connection::open(const ConnectionSettings &settings)
{
    close();
    // The log-on is a call of its own: the window shows its wait, and the
    // nurse may abandon it (see WaitObserver::stopAsked()).
    const CallScope scope(*this, QStringLiteral("open"));
    m_opening = true;
    const auto opened = qScopeGuard([this] { m_opening = false; });
    m_settings = settings;
    m_settings.password.clear();
    m_settings.odbcConnectionString = odbcWithoutPassword(settings.odbcConnectionString);
    // A password written into the string is the log-on's own too.
    const QString password = !settings.password.isEmpty() || !settings.isOdbc()
                                 ? settings.password
                                 : odbcAttribute(settings.odbcConnectionString, {QStringLiteral("PWD"), QStringLiteral("Password")});
    openBackend(m_settings, password);
    if (settings.isOdbc())
        m_logOnPassword = password;
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_statementCount = 0;
    m_roundTrips = 0;
    m_transactionDepth = 0;
    m_transactionLost = false;
    m_reopenNeeded = false;
}

void Connection::openOnWire(StatementWire wire, StatementWire unprepared)
{
    close();
    auto backend = std::make_unique<SqlServerBackend>(*this, m_name);
    m_wire = wire;
    m_unpreparedWire = unprepared;
    backend->openOnWire(std::move(wire), std::move(unprepared));
    m_settings = ConnectionSettings::odbc(QString());
    m_backend = std::move(backend);
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_statementCount = 0;
    m_roundTrips = 0;
    m_transactionDepth = 0;
    m_transactionLost = false;
    m_reopenNeeded = false;
}

void Connection::close()
{
    Backend::retire(std::move(m_backend));
    m_transactionDepth = 0;
    m_transactionLost = false;
    m_reopenNeeded = false;
    m_logOnPassword.clear();
    m_lostDatabase.clear();
    m_gaveUp.reset();
    m_wire = nullptr;
    m_unpreparedWire = nullptr;
    m_plannedFault.reset();
}

bool Connection::isOpen() const
{
    return m_backend && m_backend->isOpen();
}

QString Connection::connectionString() const
{
    return m_settings.isOdbc() ? m_settings.odbcConnectionString : m_settings.sqliteFile;
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_backend)
        m_backend->setCommandTimeout(seconds);
}

quint64 Connection::preparedCount() const
{
    return m_backend ? m_backend->preparedCount() : 0;
}

int Connection::cachedStatements() const
{
    return m_backend ? m_backend->cachedStatements() : 0;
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
        const Trip trip(*this);
        return m_backend->currentDatabase();
    });
}

void Connection::restoreCurrentDatabase(const QString &name)
{
    call(QStringLiteral("USE"), [&] {
        checkUsable(QStringLiteral("USE"));
        const Trip trip(*this, name.isEmpty() ? 0 : 1);
        m_backend->restoreCurrentDatabase(name);
    });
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

void Connection::traceStatement(const QString &text, const QElapsedTimer &timer) const
{
    // Only the text: the bound values hold patient data.
    if (m_trace)
        qCInfo(lcSql).noquote() << timer.elapsed() << "ms" << text;
}

void Connection::checkUsable(const QString &what) const
{
    if (!isOpen())
        throw DbError(kNotOpen, what);
    if (m_transactionLost)
        throw DbError(kLostTransaction, what);
}

void Connection::noteFailure()
{
    // A failure the engine answered by ending the transaction (or one after
    // which it cannot tell) must not leave later statements to run, and
    // commit, on their own. One it survived is the caller's to handle: a
    // save point undone, or the whole save rolled back.
    if (m_transactionDepth > 0 && !m_transactionLost && isOpen())
        m_transactionLost = m_backend->engineTransaction() != EngineTransaction::Usable;
}

Recordset Connection::runNative(const QString &text, const QVariantList &values, int *rowsAffected)
{
    return runStatement(text, values, rowsAffected, false);
}

Recordset Connection::runDirect(const QString &text)
{
    return runStatement(text, {}, nullptr, true);
}

Recordset Connection::runStatement(const QString &text, const QVariantList &values, int *rowsAffected, bool direct)
{
    return call(text, [&] {
        checkUsable(text);
        for (int attempt = 1;; ++attempt) {
            QElapsedTimer timer;
            timer.start();
            // A read that a stand-in function makes while a statement runs
            // counts too: a read per row hidden inside one statement is what
            // the count is there to show.
            ++m_statementCount;
            try {
                Recordset rows = direct ? m_backend->execDirect(text) : m_backend->exec(text, values, rowsAffected);
                traceStatement(text, timer);
                return rows;
            } catch (const DbError &error) {
                // The server undid only this statement, which ran on its own:
                // it runs once more, as the server's words ask.
                if (error.fault() == DbError::Fault::DeadlockVictim && m_transactionDepth == 0 && attempt == 1) {
                    qCWarning(lcSql).noquote() << "A statement was a deadlock's victim; it runs once more:" << text;
                    continue;
                }
                // The failure is noted for the connection's state, then goes on.
                noteFailure();
                throw;
            }
        }
    });
}

int Connection::execute(const Sql &sql)
{
    return call(sql.text(), [&] {
        checkUsable(sql.text());
        const Trip trip(*this);
        int affected = 0;
        m_backend->run(sql, &affected);
        return affected;
    });
}

Recordset Connection::query(const Sql &sql)
{
    return call(sql.text(), [&] {
        checkUsable(sql.text());
        const Trip trip(*this);
        return m_backend->run(sql, nullptr);
    });
}

Recordset Connection::runBatch(const QList<Sql> &parts, QList<Recordset> *results)
{
    const Sql request = joinedRequest(parts);
    return call(request.text(), [&] {
        checkUsable(request.text());
        const Trip trip(*this);
        // The server reads the request as one text; the stand-in reads it in
        // the parts its numbering of values takes whole, each in turn.
        if (m_settings.dialect == Dialect::SqlServer || parts.size() == 1)
            return m_backend->run(request, nullptr, results);
        Recordset last;
        for (const Sql &part : parts) {
            Recordset rows = m_backend->run(part, nullptr, results);
            if (rows.fieldCount() > 0 || last.fieldCount() == 0)
                last = std::move(rows);
        }
        return last;
    });
}

Recordset Connection::callProcedure(const QString &fullName, const QVariantList &args)
{
    return call(fullName, [&] {
        checkUsable(fullName);
        if (m_settings.dialect == Dialect::SqlServer && !isPlainName(fullName))
            throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
        const Trip trip(*this);
        return m_backend->callProcedure(fullName, args);
    });
}

void Connection::beginTrans()
{
    const QString what = QStringLiteral("BeginTrans");
    call(what, [&] {
        checkUsable(what);
        const Trip trip(*this);
        if (m_transactionDepth == 0) {
            try {
                m_backend->begin();
            } catch (const DbError &error) {
                // Found lost as the save begins, before anything of it went
                // out: opened again, the save begins once more.
                if (error.fault() != DbError::Fault::ConnectionLost)
                    throw;
                qCWarning(lcSql).noquote() << "The connection was found lost as a save began:" << error.description();
                m_reopenNeeded = true;
                reopenIfLost(what);
                m_backend->begin();
            }
        } else {
            try {
                m_backend->savePoint(savePointName(m_transactionDepth));
            } catch (const DbError &) {
                // The failure is noted for the connection's state, then goes on.
                noteFailure();
                throw;
            }
        }
        ++m_transactionDepth;
    });
}

void Connection::commitTrans()
{
    const QString what = QStringLiteral("CommitTrans");
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), what);
    call(what, [&] {
        checkUsable(what);
        // The server keeps a save point until the end: only the outermost
        // commit is sent.
        const Trip trip(*this, m_transactionDepth == 1 ? 1 : 0);
        try {
            if (m_transactionDepth == 1)
                m_backend->commit();
            else
                m_backend->releaseSavePoint(savePointName(m_transactionDepth - 1));
        } catch (const DbError &) {
            // The failure is noted for the connection's state, then goes on.
            noteFailure();
            throw;
        }
        --m_transactionDepth;
    });
}

void Connection::rollbackTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("RollbackTrans"));
    if (!isOpen())
        throw DbError(kNotOpen, QStringLiteral("RollbackTrans"));
    // No call of its own: a rollback waits for no lock, and must go
    // through even when asked from inside a shown wait.
    const Trip trip(*this, m_transactionLost && m_transactionDepth > 1 ? 0 : 1);
    const int level = m_transactionDepth--;
    if (level == 1) {
        m_transactionLost = false;
        if (!m_reopenNeeded) {
            m_backend->rollback();
            return;
        }
        try {
            m_backend->rollback();
        } catch (const DbError &) {
            // The connection is gone, and with it the transaction: the
            // engine has undone it already.
        }
        return;
    }
    // A lost transaction has no save point left to go back to: the
    // outermost rollback ends it.
    if (m_transactionLost)
        return;
    try {
        m_backend->rollbackToSavePoint(savePointName(level - 1));
    } catch (const DbError &) {
        // The failure is noted for the connection's state, then goes on.
        noteFailure();
        throw;
    }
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

Connection &shared()
{
    if (!g_shared)
        throw DbError(kNotOpen);
    return *g_shared;
}

bool hasShared()
{
    return g_shared != nullptr;
}

void setShared(Connection *connection)
{
    g_shared = connection;
}

} // namespace db
