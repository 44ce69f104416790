#include "platform/db/Backend.h"

#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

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

void Backend::close()
{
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
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Backend::database() const
{
    return QSqlDatabase::database(m_name, false);
}

void Backend::setCommandTimeout(int)
{
}

bool Backend::isTimeout(int) const
{
    return false;
}

bool Backend::isBusy(int) const
{
    return false;
}

void Backend::raise(const QSqlError &error, const QString &what) const
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && isTimeout(code))
        throw DbError(QStringLiteral("Query timeout expired"), what, code);
    if (numeric && isBusy(code))
        throw DbError(QStringLiteral("The database is busy: another program has kept it locked for longer than the program waits. "
                                     "Nothing was written; try again in a moment."),
                      what, code);
    throw DbError(text.isEmpty() ? what : text, what, numeric ? code : 0);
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

Recordset Backend::exec(const QString &text, const QVariantList &values, int *rowsAffected)
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(text))
        raise(query.lastError(), text);
    for (const QVariant &value : bindable(values))
        query.addBindValue(textIsNeverNull(value));
    statementStarted();
    const bool ok = query.exec();
    if (!ok) {
        statementFinished();
        raise(query.lastError(), text);
    }
    Recordset rows = results(query);
    statementFinished();
    if (rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return rows;
}

} // namespace db
