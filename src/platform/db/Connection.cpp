#include "platform/db/Connection.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandIn.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcSql, "station.sql")

namespace db {

namespace {
Connection *g_shared = nullptr;
QAtomicInteger<int> g_connectionSerial = 0;

const QString kTimeout = QStringLiteral("Query timeout expired");

[[noreturn]] void raise(const QSqlError &error, const QString &what)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && code == SQLITE_INTERRUPT)
        throw DbError(kTimeout, what, code);
    throw DbError(text.isEmpty() ? what : text, what, numeric ? code : 0);
}

bool isSqlite(const ConnectionSettings &settings)
{
    return settings.driver.compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0;
}

Recordset readRows(QSqlQuery &query)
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

/// Identifiers that nextCounterValue pastes into its text: names fixed in
/// code, checked all the same so that no input can ever reach the SQL.
bool isPlainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*((\\.|\\.\\.|\\.dbo\\.)[A-Za-z_][A-Za-z0-9_]*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

} // namespace

/// Interrupts a SQLite statement that runs longer than the command timeout.
int sqliteProgress(void *data)
{
    const auto *connection = static_cast<const Connection *>(data);
    return connection->m_commandTimeout > 0 && connection->m_statementTimer.isValid()
           && connection->m_statementTimer.elapsed() > qint64(connection->m_commandTimeout) * 1000;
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
    m_settings = settings;
    m_settings.password.clear(); // kept only as long as the log-on needs it
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(settings.driver, m_name);
        if (!database.isValid()) {
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(QStringLiteral("The database driver %1 is not available.").arg(settings.driver), QStringLiteral("open"));
        }
        if (isSqlite(settings)) {
            database.setDatabaseName(settings.sqliteFile);
            database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(m_commandTimeout, 1) * 1000));
        } else {
            database.setDatabaseName(settings.odbcConnectionString);
            database.setUserName(settings.userName);
            database.setPassword(settings.password);
            QStringList options{QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_connectionTimeout)};
            if (m_commandTimeout > 0)
                options << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(m_commandTimeout);
            database.setConnectOptions(options.join(u';'));
        }
        const bool opened = database.open();
        database.setPassword(QString());
        if (!opened) {
            const QSqlError error = database.lastError();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            raise(error, QStringLiteral("open"));
        }
        if (isSqlite(settings)) {
            const QVariant handle = database.driver()->handle();
            if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                m_sqliteHandle = *static_cast<sqlite3 *const *>(handle.data());
        }
    }
    m_statementCount = 0;
    m_transactionDepth = 0;
    m_currentDatabase.clear();
    if (m_sqliteHandle) {
        installSqliteFunctions(static_cast<sqlite3 *>(m_sqliteHandle));
        applySqliteTimeouts();
    }
}

void Connection::close()
{
    if (m_sqliteHandle) {
        sqlite3_progress_handler(static_cast<sqlite3 *>(m_sqliteHandle), 0, nullptr, nullptr);
        forgetSqliteHandle(static_cast<sqlite3 *>(m_sqliteHandle));
        m_sqliteHandle = nullptr;
    }
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_transactionDepth = 0;
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString Connection::connectionString() const
{
    return isSqlite(m_settings) ? m_settings.sqliteFile : m_settings.odbcConnectionString;
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_sqliteHandle)
        applySqliteTimeouts();
}

void Connection::applySqliteTimeouts()
{
    auto *handle = static_cast<sqlite3 *>(m_sqliteHandle);
    sqlite3_busy_timeout(handle, qMax(m_commandTimeout, 1) * 1000);
    sqlite3_progress_handler(handle, m_commandTimeout > 0 ? 20000 : 0, m_commandTimeout > 0 ? sqliteProgress : nullptr, this);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Connection::traceStatement(const QString &text, const QElapsedTimer &timer) const
{
    // Only the text: the bound values hold patient data.
    if (m_trace)
        qCInfo(lcSql).noquote() << timer.elapsed() << "ms" << text;
}

QVariantList Connection::bindable(const QVariantList &values) const
{
    if (m_settings.dialect != Dialect::Sqlite)
        return values;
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

Recordset Connection::runNative(const QString &text, const QVariantList &values, int *rowsAffected)
{
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection is not open."), text);
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(text))
        raise(query.lastError(), text);
    for (const QVariant &value : bindable(values))
        query.addBindValue(value);
    ++m_statementCount;
    m_statementTimer.start();
    const bool ok = query.exec();
    if (!ok) {
        m_statementTimer.invalidate();
        raise(query.lastError(), text);
    }
    Recordset rows;
    if (query.isSelect())
        rows = readRows(query);
    if (m_settings.dialect == Dialect::SqlServer) {
        // A procedure may send row counts and several results: its last
        // result with columns is the answer.
        while (query.nextResult()) {
            if (query.isSelect())
                rows = readRows(query);
        }
    }
    m_statementTimer.invalidate();
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    traceStatement(text, timer);
    return rows;
}

Recordset Connection::runTranslated(const TranslatedStatement &statement, const QVariantList &values, int *rowsAffected)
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
        Recordset rows = runStandInProcedure(*this, statement.procedure, arguments, m_currentDatabase);
        if (rowsAffected)
            *rowsAffected = -1;
        return rows;
    }
    case TranslatedStatement::Sql:
        break;
    }
    if (statement.readsCatalogue)
        refreshStandInCatalogue(*this, m_currentDatabase);
    return runNative(statement.text, statement.bind(values), rowsAffected);
}

Recordset Connection::run(const Sql &sql, int *rowsAffected)
{
    if (m_settings.dialect == Dialect::SqlServer)
        return runNative(sql.text(), sql.values(), rowsAffected);
    Recordset last;
    bool haveRows = false;
    int affected = 0;
    for (const TranslatedStatement &statement : translateTsql(sql.text())) {
        Recordset rows = runTranslated(statement, sql.values(), &affected);
        if (rows.fieldCount() > 0 || !haveRows) {
            haveRows = rows.fieldCount() > 0;
            last = std::move(rows);
        }
    }
    if (rowsAffected)
        *rowsAffected = affected;
    return last;
}

int Connection::execute(const Sql &sql)
{
    int affected = 0;
    run(sql, &affected);
    return affected;
}

Recordset Connection::query(const Sql &sql)
{
    return run(sql, nullptr);
}

Recordset Connection::callProcedure(const QString &fullName, const QVariantList &args)
{
    if (m_settings.dialect == Dialect::Sqlite)
        return runStandInProcedure(*this, fullName, args, m_currentDatabase);
    if (!isPlainName(fullName))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
    QStringList marks;
    for (int i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    return runNative(QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))).trimmed(), args);
}

void Connection::beginTrans()
{
    if (m_transactionDepth == 0) {
        if (!database().transaction())
            raise(database().lastError(), QStringLiteral("BeginTrans"));
    } else {
        const QString point = QStringLiteral("station_%1").arg(m_transactionDepth);
        runNative(m_settings.dialect == Dialect::Sqlite ? QStringLiteral("SAVEPOINT ") + point
                                                        : QStringLiteral("SAVE TRANSACTION ") + point);
    }
    ++m_transactionDepth;
}

void Connection::commitTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("CommitTrans"));
    if (m_transactionDepth == 1) {
        if (!database().commit())
            raise(database().lastError(), QStringLiteral("CommitTrans"));
    } else if (m_settings.dialect == Dialect::Sqlite) {
        runNative(QStringLiteral("RELEASE station_%1").arg(m_transactionDepth - 1));
    }
    --m_transactionDepth;
}

void Connection::rollbackTrans()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("No transaction is active."), QStringLiteral("RollbackTrans"));
    const int depth = m_transactionDepth--;
    if (depth == 1) {
        if (!database().rollback())
            raise(database().lastError(), QStringLiteral("RollbackTrans"));
        return;
    }
    const QString point = QStringLiteral("station_%1").arg(depth - 1);
    if (m_settings.dialect == Dialect::Sqlite) {
        runNative(QStringLiteral("ROLLBACK TO ") + point);
        runNative(QStringLiteral("RELEASE ") + point);
    } else {
        runNative(QStringLiteral("ROLLBACK TRANSACTION ") + point);
    }
}

qint64 Connection::nextCounterValue(const QString &table, const QString &column, const Sql &where)
{
    if (!isPlainName(table) || !isPlainName(column) || column.contains(u'.'))
        throw DbError(QStringLiteral("Not a counter name: %1.%2").arg(table, column), QStringLiteral("nextCounterValue"));
    const QString condition = where.text().trimmed();
    const bool hasWhere = condition.startsWith(QLatin1String("where"), Qt::CaseInsensitive);
    const QString whereText = condition.isEmpty() ? QString() : (hasWhere ? QString() : QStringLiteral("WHERE ")) + condition;
    // One statement that adds one and answers the new value: the row stays
    // locked from the read to the write on both engines.
    const QString text = m_settings.dialect == Dialect::SqlServer
        ? QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 OUTPUT inserted.%2 %3").arg(table, column, whereText)
        : QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 %3 RETURNING %2").arg(table, column, whereText);
    const Recordset rows = query(Sql(text, where.values()));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The counter %1 of %2 has no row to take a number from.").arg(column, table),
                      QStringLiteral("nextCounterValue"));
    return rows.value(0, 0).toLongLong();
}

Connection &shared()
{
    if (!g_shared)
        throw DbError(QStringLiteral("The database connection is not open."));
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
