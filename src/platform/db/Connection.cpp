#include "platform/db/Connection.h"

#include "platform/db/DbError.h"

#include <QAtomicInteger>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

Q_LOGGING_CATEGORY(lcSql, "station.sql")

namespace db {

namespace {
Connection *g_shared = nullptr;
QAtomicInteger<int> g_connectionSerial = 0;

[[noreturn]] void raise(const QSqlError &error, const QString &what)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw DbError(text.isEmpty() ? what : text, what, error.nativeErrorCode().toInt());
}
} // namespace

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
    QSqlDatabase database = QSqlDatabase::addDatabase(settings.driver, m_name);
    if (settings.driver == QLatin1String("QODBC")) {
        database.setDatabaseName(settings.odbcConnectionString);
        database.setPassword(settings.password);
        database.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(m_connectionTimeout));
    } else {
        database.setDatabaseName(settings.sqliteFile);
    }
    if (!database.open())
        raise(database.lastError(), QStringLiteral("open"));
    m_statementCount = 0;
    m_transactionDepth = 0;
}

void Connection::close()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase database = QSqlDatabase::database(m_name, false);
            database.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString Connection::connectionString() const
{
    return m_settings.driver == QLatin1String("QODBC") ? m_settings.odbcConnectionString : m_settings.sqliteFile;
}

void Connection::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString Connection::prepareText(const QString &tsql) const
{
    return tsql;
}

void Connection::traceStatement(const QString &text, const QElapsedTimer &timer) const
{
    if (m_trace)
        qCInfo(lcSql).noquote() << timer.elapsed() << "ms" << text;
}

int Connection::execute(const Sql &sql)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(database());
    const QString text = prepareText(sql.text());
    if (!query.prepare(text))
        raise(query.lastError(), text);
    for (const QVariant &value : sql.values())
        query.addBindValue(value);
    ++m_statementCount;
    if (!query.exec())
        raise(query.lastError(), text);
    traceStatement(text, timer);
    return query.numRowsAffected();
}

Recordset Connection::query(const Sql &sql)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(database());
    query.setForwardOnly(true);
    const QString text = prepareText(sql.text());
    if (!query.prepare(text))
        raise(query.lastError(), text);
    for (const QVariant &value : sql.values())
        query.addBindValue(value);
    ++m_statementCount;
    if (!query.exec())
        raise(query.lastError(), text);
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QVector<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row << query.value(i);
        rows << row;
    }
    traceStatement(text, timer);
    return Recordset(names, rows);
}

Recordset Connection::callProcedure(const QString &fullName, const QVariantList &args)
{
    QStringList marks;
    for (int i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    return query(Sql(QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))), args));
}

void Connection::beginTrans()
{
    if (!database().transaction())
        raise(database().lastError(), QStringLiteral("BeginTrans"));
    ++m_transactionDepth;
}

void Connection::commitTrans()
{
    if (!database().commit())
        raise(database().lastError(), QStringLiteral("CommitTrans"));
    m_transactionDepth = 0;
}

void Connection::rollbackTrans()
{
    m_transactionDepth = 0;
    if (!database().rollback())
        raise(database().lastError(), QStringLiteral("RollbackTrans"));
}

qint64 Connection::nextCounterValue(const QString &table, const QString &column, const Sql &where)
{
    Sql sql(QStringLiteral("UPDATE %1 SET %2 = %2 + 1").arg(table, column));
    sql.add(QStringLiteral(" ")).add(where.text(), where.values());
    Transaction transaction(*this);
    execute(sql);
    Sql read(QStringLiteral("SELECT %1 FROM %2 ").arg(column, table));
    read.add(where.text(), where.values());
    Recordset rs = query(read);
    transaction.commit();
    return rs.isEmpty() ? 0 : rs.value(0, 0).toLongLong();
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
