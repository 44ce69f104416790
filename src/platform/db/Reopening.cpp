#include "platform/db/Reopening.h"

#include "platform/db/CallClock.h"
#include "platform/db/CallCounters.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlServerBackend.h"
#include "platform/db/SqliteBackend.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db {

Reopening::Reopening(CallClock &clock, CallCounters &counters, QString connectionName)
    : m_clock(clock), m_counters(counters), m_name(std::move(connectionName))
{
}

QString Reopening::where() const
{
    return m_settings.isOdbc() ? m_settings.serverName() : m_settings.sqliteFile;
}

std::unique_ptr<Backend> Reopening::openBackend(const ConnectionSettings &settings, const QString &password,
                                                const BackendWiring &wiring)
{
    // The engine decides the backend; the driver is only the road to it.
    std::unique_ptr<Backend> backend;
    if (settings.dialect == Dialect::SqlServer)
        backend = std::make_unique<SqlServerBackend>(m_clock, m_counters, m_name);
    else
        backend = std::make_unique<SqliteBackend>(m_clock, m_counters, m_name);
    ConnectionSettings logOn = settings;
    logOn.password = password;
    backend->setStatementHook(wiring.hook);
    backend->setTraceEnabled(wiring.trace);
    backend->setCommandTimeout(m_clock.commandTimeout());
    QElapsedTimer clock;
    clock.start();
    try {
        backend->open(logOn, m_clock.connectionTimeout(), m_clock.commandTimeout());
    } catch (const DbError &error) {
        // A log-on abandoned on the driver's thread ends there, alone.
        Backend::retire(std::move(backend));
        // The user sees the failure in a box; IT finds it in the program log,
        // with where the connection went (never its password) and, for the
        // server, which kind of failure it was and how long it took.
        const QString where = settings.isOdbc() ? QStringLiteral("%1 through ODBC, %2").arg(settings.driver, settings.odbcConnectionString)
                                                : QStringLiteral("%1 file %2").arg(settings.driver, settings.sqliteFile);
        const bool stopped = m_clock.stopped();
        DbError failure = stopped ? DbError(policy::logOnStoppedWords(), QStringLiteral("open"), 0, DbError::Fault::Stopped) : error;
        failure.withDetail(settings.isOdbc() ? policy::logOnFailure(error, clock.elapsed(), stopped) : error.detail());
        // Background work's outage is logged once, however often it tries
        // (BackgroundWork.h): its line carries this failure's words.
        if (m_clock.inBackground())
            throw failure.withDetail(QStringLiteral("%1: %2 %3").arg(where, error.description(), failure.detail()).trimmed());
        qCWarning(lcSql).noquote() << QStringLiteral("Cannot open the database (%1): %2 %3").arg(where, error.description(), failure.detail());
        throw failure;
    }
    return backend;
}

std::unique_ptr<Backend> Reopening::open(const ConnectionSettings &settings, const QString &password, const BackendWiring &wiring)
{
    std::unique_ptr<Backend> backend = openBackend(settings, password, wiring);
    m_settings = settings;
    m_settings.password.clear();
    // The stand-in's file needs none.
    if (settings.isOdbc())
        m_logOnPassword = password;
    m_reopenNeeded = false;
    return backend;
}

std::unique_ptr<Backend> Reopening::onWire(const BackendWiring &wiring) const
{
    auto backend = std::make_unique<SqlServerBackend>(m_clock, m_counters, m_name);
    backend->setStatementHook(wiring.hook);
    backend->setTraceEnabled(wiring.trace);
    backend->openOnWire(m_wire, m_unpreparedWire);
    return backend;
}

std::unique_ptr<Backend> Reopening::openOnWire(StatementWire wire, StatementWire unprepared, const BackendWiring &wiring)
{
    m_wire = std::move(wire);
    m_unpreparedWire = std::move(unprepared);
    m_settings = ConnectionSettings::odbc(QString());
    m_reopenNeeded = false;
    return onWire(wiring);
}

void Reopening::forget()
{
    m_reopenNeeded = false;
    m_logOnPassword.clear();
    m_lostDatabase.clear();
    m_wire = nullptr;
    m_unpreparedWire = nullptr;
}

void Reopening::reopenIfLost(std::unique_ptr<Backend> &backend, const QString &what, const BackendWiring &wiring)
{
    // A reopen that failed left no backend: the next call tries again.
    if (!m_reopenNeeded && (!backend || !backend->connectionLost()))
        return;
    const QString where = this->where();
    if (backend && backend->isTheDatabase()) {
        backend->takeUpAgain();
        backend->saves().reset();
        m_reopenNeeded = false;
        m_counters.countReopen();
        qCWarning(lcSql).noquote() << QStringLiteral("The connection to the database (%1) was lost; it is taken up again.").arg(where);
        return;
    }
    // What the program made current is made current again (the stand-in
    // keeps it in the connection; the server starts in the log-on's database).
    if (backend && m_settings.dialect == Dialect::Sqlite)
        m_lostDatabase = backend->currentDatabase();
    Backend::retire(std::move(backend));
    m_reopenNeeded = true;
    try {
        if (m_wire) {
            backend = onWire(wiring);
        } else {
            // Opening again never makes a new, empty database where the
            // lost one was: a file that is gone is told as unreachable.
            ConnectionSettings settings = m_settings;
            settings.createIfMissing = false;
            backend = openBackend(settings, m_logOnPassword, wiring);
        }
    } catch (const DbError &error) {
        DbError unreachable(policy::unreachableWords(), what, error.number(), DbError::Fault::ConnectionLost);
        // Background work's outage is logged once, however often it tries.
        if (m_clock.inBackground())
            throw unreachable.withDetail(QStringLiteral("%1 could not be opened again: %2").arg(where, error.description()));
        qCWarning(lcSql).noquote() << QStringLiteral("The lost connection to the database (%1) could not be opened again: %2 %3")
                                          .arg(where, error.description(), error.detail());
        throw unreachable;
    }
    if (!m_lostDatabase.isEmpty())
        backend->restoreCurrentDatabase(m_lostDatabase);
    m_lostDatabase.clear();
    m_reopenNeeded = false;
    m_counters.countReopen();
    qCWarning(lcSql).noquote() << QStringLiteral("The connection to the database (%1) was lost; it is open again.").arg(where);
}

} // namespace db
