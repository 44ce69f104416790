#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/db/SqlServerBackend.h"
#include "platform/db/SqliteBackend.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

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

void Connection::open(const ConnectionSettings &settings)
{
    close();
    // The engine decides the backend; the driver is only the road to it.
    std::unique_ptr<Backend> backend;
    if (settings.dialect == Dialect::SqlServer)
        backend = std::make_unique<SqlServerBackend>(*this, m_name);
    else
        backend = std::make_unique<SqliteBackend>(*this, m_name);
    m_settings = settings;
    // Kept only as long as the log-on needs it.
    m_settings.password.clear();
    m_settings.odbcConnectionString = odbcWithoutPassword(settings.odbcConnectionString);
    backend->setCommandTimeout(m_commandTimeout);
    try {
        backend->open(settings, m_connectionTimeout, m_commandTimeout);
    } catch (const DbError &error) {
        // The user sees the failure in a box; IT finds it in the program log,
        // with where the connection went (never its password).
        const QString where = settings.isOdbc() ? QStringLiteral("%1 through ODBC, %2").arg(settings.driver, m_settings.odbcConnectionString)
                                                : QStringLiteral("%1 file %2").arg(settings.driver, settings.sqliteFile);
        qCWarning(lcSql).noquote() << QStringLiteral("Cannot open the database (%1): %2").arg(where, error.description());
        throw;
    }
    m_backend = std::move(backend);
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_statementCount = 0;
    m_roundTrips = 0;
    m_transactionDepth = 0;
    m_transactionLost = false;
}

void Connection::openOnWire(StatementWire wire)
{
    close();
    auto backend = std::make_unique<SqlServerBackend>(*this, m_name);
    backend->openOnWire(std::move(wire));
    m_settings = ConnectionSettings::odbc(QString());
    m_backend = std::move(backend);
    m_session = g_sessionSerial.fetchAndAddRelaxed(1) + 1;
    m_statementCount = 0;
    m_roundTrips = 0;
    m_transactionDepth = 0;
    m_transactionLost = false;
}

void Connection::close()
{
    if (m_backend) {
        m_backend->close();
        m_backend.reset();
    }
    m_transactionDepth = 0;
    m_transactionLost = false;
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
    const Trip trip(*this);
    return m_backend->currentDatabase();
}

void Connection::restoreCurrentDatabase(const QString &name)
{
    checkUsable(QStringLiteral("USE"));
    const Trip trip(*this, name.isEmpty() ? 0 : 1);
    m_backend->restoreCurrentDatabase(name);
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
    checkUsable(text);
    QElapsedTimer timer;
    timer.start();
    // A read that a stand-in function makes while a statement runs counts
    // too: a read per row hidden inside one statement is what the count is
    // there to show.
    ++m_statementCount;
    Recordset rows;
    try {
        rows = m_backend->exec(text, values, rowsAffected);
    } catch (const DbError &) {
        // The failure is noted for the connection's state, then goes on.
        noteFailure();
        throw;
    }
    traceStatement(text, timer);
    return rows;
}

int Connection::execute(const Sql &sql)
{
    checkUsable(sql.text());
    const Trip trip(*this);
    int affected = 0;
    m_backend->run(sql, &affected);
    return affected;
}

Recordset Connection::query(const Sql &sql)
{
    checkUsable(sql.text());
    const Trip trip(*this);
    return m_backend->run(sql, nullptr);
}

Recordset Connection::runBatch(const Sql &batch, QList<Recordset> *results)
{
    checkUsable(batch.text());
    const Trip trip(*this);
    return m_backend->run(batch, nullptr, results);
}

Recordset Connection::callProcedure(const QString &fullName, const QVariantList &args)
{
    checkUsable(fullName);
    if (m_settings.dialect == Dialect::SqlServer && !isPlainName(fullName))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
    const Trip trip(*this);
    return m_backend->callProcedure(fullName, args);
}

void Connection::beginTrans()
{
    checkUsable(QStringLiteral("BeginTrans"));
    const Trip trip(*this);
    if (m_transactionDepth == 0) {
        m_backend->begin();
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
}

void Connection::commitTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("CommitTrans"));
    checkUsable(QStringLiteral("CommitTrans"));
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
}

void Connection::rollbackTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("RollbackTrans"));
    if (!isOpen())
        throw DbError(kNotOpen, QStringLiteral("RollbackTrans"));
    const Trip trip(*this, m_transactionLost && m_transactionDepth > 1 ? 0 : 1);
    const int level = m_transactionDepth--;
    if (level == 1) {
        m_transactionLost = false;
        m_backend->rollback();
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
