#include "platform/db/Backend.h"

#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

/// A statement kept prepared for its text. `busy` while it runs: a stand-in
/// function's read inside it that sends the same text gets a statement of
/// its own.
struct Backend::PreparedStatement
{
    explicit PreparedStatement(const QSqlDatabase &database) : query(database) {}
    QSqlQuery query;
    bool busy = false;
    int boundCount = 0;
    quint64 lastUse = 0;
};

namespace {

/// CREATE, DROP and ALTER change what the kept statements were planned for
/// (a column added to a table read with "*", a table dropped and made
/// again), so they empty the cache.
bool changesSchema(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(text).mid(start, end - start);
    for (const char *keyword : {"create", "drop", "alter"}) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

Backend::Backend(Connection &connection, QString connectionName)
    : m_connection(connection), m_name(std::move(connectionName))
{
}

Backend::~Backend() = default;

void Backend::open(const ConnectionSettings &settings, int connectionTimeout, int commandTimeout)
{
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(settings.driver, m_name);
        if (!database.isValid()) {
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(QStringLiteral("The database driver %1 is not available.").arg(settings.driver), QStringLiteral("open"));
        }
        if (settings.isOdbc()) {
            const OdbcLogOn logOn = odbcLogOn(settings);
            database.setDatabaseName(logOn.connectionString);
            database.setUserName(logOn.userName);
            database.setPassword(logOn.password);
            QStringList options{
                QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(odbcLoginTimeout(settings.odbcConnectionString, connectionTimeout))};
            if (commandTimeout > 0)
                options << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(commandTimeout);
            database.setConnectOptions(options.join(u';'));
        } else {
            database.setDatabaseName(settings.sqliteFile);
            database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(commandTimeout, 1) * 1000));
        }
        const bool isOpen = database.open();
        database.setPassword(QString());
        if (!isOpen) {
            const QSqlError error = database.lastError();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            raise(error, QStringLiteral("open"));
        }
    }
    opened(settings);
}

void Backend::openOnWire(StatementWire wire, StatementWire unprepared)
{
    m_wire = std::move(wire);
    m_unpreparedWire = std::move(unprepared);
}

void Backend::close()
{
    clearStatementCache();
    m_wire = nullptr;
    m_unpreparedWire = nullptr;
    if (!QSqlDatabase::contains(m_name))
        return;
    closing();
    {
        QSqlDatabase database = QSqlDatabase::database(m_name, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Backend::isOpen() const
{
    if (m_wire)
        return true;
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Backend::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Backend::setCommandTimeout(int)
{
}

DbError::Fault Backend::faultOf(int, const QString &) const
{
    return DbError::Fault::None;
}

namespace {

[[noreturn]] void raiseFault(DbError::Fault fault, const QString &text, const QString &what, int number)
{
    switch (fault) {
    case DbError::Fault::Timeout:
        throw DbError(QStringLiteral("Query timeout expired"), what, number, fault);
    case DbError::Fault::Busy:
        throw DbError::busy(what, number);
    case DbError::Fault::ConnectionLost:
    case DbError::Fault::DeadlockVictim:
    case DbError::Fault::None:
        break;
    }
    // The engine's own words: the connection puts a lost connection and a
    // deadlock's victim in the nurse's words, and logs these for IT.
    throw DbError(text.isEmpty() ? what : text, what, number, fault);
}

} // namespace

void Backend::raise(const QSqlError &error, const QString &what) const
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    raiseFault(faultOf(numeric ? code : 0, text), text, what, numeric ? serverErrorNumber(code) : 0);
}

void Backend::raiseWireError(const DbError &error, const QString &text) const
{
    if (error.fault() != DbError::Fault::None)
        throw error;
    raiseFault(faultOf(error.number(), error.description()), error.description(), text, error.number());
}

void Backend::meetPlannedFault(const QString &text)
{
    // A dropped connection answers nothing more until it is opened again.
    if (m_dropped)
        makeFault(FaultKind::DropConnection, text);
    if (const std::optional<FaultKind> kind = m_connection.plannedFaultAt(text))
        makeFault(*kind, text);
}

void Backend::makeFault(FaultKind kind, const QString &text)
{
    // What the server's driver answers (its numbers and words).
    m_dropped = m_dropped || kind == FaultKind::DropConnection;
    if (kind == FaultKind::LockTimeout)
        throw DbError::busy(text, kLockTimeoutExpired);
    if (kind == FaultKind::Deadlock)
        throw DbError(QStringLiteral("Transaction (Process ID 57) was deadlocked on lock resources with another process and "
                                     "has been chosen as the deadlock victim. Rerun the transaction."),
                      text, DbError::kDeadlockVictim, DbError::Fault::DeadlockVictim);
    throw DbError(QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure"), text, 10054,
                  DbError::Fault::ConnectionLost);
}

Recordset Backend::readRows(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    return Recordset(std::move(names), std::move(rows));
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

void Backend::clearStatementCache()
{
    // A statement still running keeps its own until it ends.
    m_statements.clear();
}

void Backend::evictOldest()
{
    auto oldest = m_statements.end();
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        if (!(*it)->busy && (oldest == m_statements.end() || (*it)->lastUse < (*oldest)->lastUse))
            oldest = it;
    }
    if (oldest != m_statements.end())
        m_statements.erase(oldest);
}

Recordset Backend::execDirect(const QString &text)
{
    meetPlannedFault(text);
    if (m_wire) {
        try {
            return m_unpreparedWire ? m_unpreparedWire(text, {}) : m_wire(text, {});
        } catch (const DbError &error) {
            raiseWireError(error, text);
        }
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    statementStarted();
    if (!query.exec(text)) {
        const QSqlError error = query.lastError();
        statementFinished();
        raise(error, text);
    }
    Recordset rows;
    try {
        rows = results(query);
    } catch (...) {
        statementFinished();
        throw;
    }
    statementFinished();
    return rows;
}

Recordset Backend::exec(const QString &text, const QVariantList &values, int *rowsAffected)
{
    meetPlannedFault(text);
    if (m_wire) {
        if (rowsAffected)
            *rowsAffected = 0;
        try {
            return m_wire(text, values);
        } catch (const DbError &error) {
            raiseWireError(error, text);
        }
    }
    std::shared_ptr<PreparedStatement> statement;
    const auto found = m_statements.constFind(text);
    if (found != m_statements.constEnd() && !(*found)->busy) {
        statement = *found;
    } else {
        statement = std::make_shared<PreparedStatement>(database());
        statement->query.setForwardOnly(true);
        if (!statement->query.prepare(text))
            raise(statement->query.lastError(), text);
        prepared(statement->query);
        ++m_preparedCount;
        if (found == m_statements.constEnd() && !changesSchema(text)) {
            if (m_statements.size() >= kStatementCacheSize)
                evictOldest();
            m_statements.insert(text, statement);
        }
    }
    statement->lastUse = ++m_useClock;
    QSqlQuery &query = statement->query;

    // Every placeholder gets this run's value; one the caller left out is
    // NULL, never the value of the run before.
    const QVariantList bound = bindable(values);
    const int count = qMax(int(bound.size()), statement->boundCount);
    for (int i = 0; i < count; ++i)
        query.bindValue(i, i < bound.size() ? textIsNeverNull(bound.at(i)) : QVariant());
    statement->boundCount = int(bound.size());

    // An error leaves the engine's statement in a state not worth trusting
    // again: the next run of the text prepares it afresh.
    const auto forget = [&] {
        const auto kept = m_statements.constFind(text);
        if (kept != m_statements.constEnd() && *kept == statement)
            m_statements.remove(text);
    };
    statement->busy = true;
    statementStarted();
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        statement->busy = false;
        statementFinished();
        forget();
        raise(error, text);
    }
    Recordset rows;
    try {
        rows = results(query);
    } catch (...) {
        // The statement is finished and forgotten before the error goes on.
        query.finish();
        statement->busy = false;
        statementFinished();
        forget();
        throw;
    }
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    if (query.lastError().isValid())
        forget();
    // Done with the rows: the engine lets go of what the statement held
    // (SQLite's read lock) while the statement stays prepared.
    query.finish();
    statement->busy = false;
    statementFinished();
    if (changesSchema(text))
        clearStatementCache();
    return rows;
}

} // namespace db
