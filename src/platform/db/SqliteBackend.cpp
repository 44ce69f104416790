#include "platform/db/SqliteBackend.h"

#include "platform/db/AsRead.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerValues.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteDeclarations.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandIn.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QSqlResult>
#include <QUrl>

#include <sqlite3.h>

namespace db {

SqliteBackend::SqliteBackend(CallClock &clock, CallCounters &counters, QString connectionName)
    : Backend(clock, counters, std::move(connectionName))
{
}

SqliteBackend::~SqliteBackend() = default;

void SqliteBackend::configure(QSqlDatabase &database, const ConnectionSettings &settings, int connectionTimeout, int commandTimeout)
{
    // Behind the SQLite ODBC driver (the tests' road) the log-on is ODBC's.
    if (settings.isOdbc()) {
        Backend::configure(database, settings, connectionTimeout, commandTimeout);
        return;
    }
    installStandInClock();
    QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(commandTimeout, 1) * 1000)};
    const bool isFile = !settings.sqliteFile.isEmpty() && settings.sqliteFile != QLatin1String(":memory:");
    if (isFile && !settings.createIfMissing) {
        // Opened read-write only: the engine refuses a file that is not
        // there instead of making an empty one in its place.
        if (!QFileInfo::exists(settings.sqliteFile))
            throw DbError(QStringLiteral("The database file %1 is not there.").arg(settings.sqliteFile), QStringLiteral("open"), 0,
                          DbError::Fault::ConnectionLost);
        QUrl uri = QUrl::fromLocalFile(QFileInfo(settings.sqliteFile).absoluteFilePath());
        uri.setQuery(QStringLiteral("mode=rw"));
        database.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        options << QStringLiteral("QSQLITE_OPEN_URI");
    } else {
        database.setDatabaseName(settings.sqliteFile);
    }
    database.setConnectOptions(options.join(u';'));
}

void SqliteBackend::opened(const ConnectionSettings &settings)
{
    m_currentDatabase.clear();
    m_inMemory = !settings.isOdbc() && (settings.sqliteFile.isEmpty() || settings.sqliteFile == QLatin1String(":memory:"));
    m_file = settings.isOdbc() || m_inMemory ? QString() : settings.sqliteFile;
    const QVariant handle = database().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.data());
    if (m_handle) {
        installSqliteFunctions(m_handle);
        applyTimeouts();
        m_declarations = std::make_unique<SqliteDeclarations>(m_handle);
    }
}

void SqliteBackend::closing()
{
    m_declarations.reset();
    if (m_handle) {
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        forgetSqliteHandle(m_handle);
        m_handle = nullptr;
    }
}

void SqliteBackend::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    if (m_handle)
        applyTimeouts();
}

qint64 SqliteBackend::waited() const
{
    const qint64 call = m_clock.elapsed();
    if (call >= 0)
        return call;
    return m_statementTimer.isValid() ? m_statementTimer.elapsed() : 0;
}

/// Interrupts a statement that runs longer than the call may wait (or whose
/// wait the nurse stopped), and lets the nurse see a long one.
int SqliteBackend::progress(void *data)
{
    auto *backend = static_cast<SqliteBackend *>(data);
    const qint64 waited = backend->waited();
    const qint64 bound = backend->m_clock.boundMs();
    if (bound > 0 && waited > bound)
        return 1;
    return backend->m_clock.noteWaiting() ? 1 : 0;
}

/// Another program's lock: waited for in short naps, the whole call's wait
/// bounded by the command timeout (reads of the stand-in's own schema and a
/// procedure's statements share it, so none starts the wait afresh), the
/// nurse shown the wait; given up at once when she stops it.
int SqliteBackend::busy(void *data, int count)
{
    auto *backend = static_cast<SqliteBackend *>(data);
    if (count == 0)
        backend->m_lockWait.start();
    const qint64 waited = backend->m_clock.elapsed() >= 0 ? backend->m_clock.elapsed()
                                                                    : backend->m_lockWait.elapsed();
    // With no command limit the wait for a lock still ends, after a second.
    const qint64 bound = backend->m_clock.boundMs();
    const qint64 limit = bound > 0 ? bound : 1000;
    if (waited >= limit)
        return 0;
    if (backend->m_clock.noteWaiting())
        return 0;
    sqlite3_sleep(int(qMin<qint64>(limit - waited, 20)));
    return 1;
}

void SqliteBackend::applyTimeouts()
{
    sqlite3_busy_handler(m_handle, busy, this);
    // Always watched: a long statement is shown, and the nurse may stop it,
    // even with no command limit.
    sqlite3_progress_handler(m_handle, 20000, progress, this);
}

void SqliteBackend::statementStarted()
{
    m_statementTimer.start();
}

void SqliteBackend::statementFinished()
{
    m_statementTimer.invalidate();
}

DbError::Fault SqliteBackend::faultOf(int nativeCode, const QString &) const
{
    if (m_handle && nativeCode == SQLITE_INTERRUPT)
        return DbError::Fault::Timeout;
    // SQLITE_FULL: the disk (or the file's own limit) has no room left.
    if ((nativeCode & 0xff) == SQLITE_FULL)
        return DbError::Fault::DiskFull;
    // SQLITE_BUSY and its extended codes: the wait for the lock ran out.
    if ((nativeCode & 0xff) == SQLITE_BUSY)
        return DbError::Fault::Busy;
    // The file was deleted or replaced under the open connection, which
    // still reads the old one and may not write: "attempt to write a
    // readonly database" means the connection is lost.
    if (((nativeCode & 0xff) == SQLITE_READONLY || (nativeCode & 0xff) == SQLITE_IOERR) && connectionLost())
        return DbError::Fault::ConnectionLost;
    return DbError::Fault::None;
}

bool SqliteBackend::databaseMissing() const
{
    return !m_file.isEmpty() && !QFileInfo::exists(m_file);
}

bool SqliteBackend::connectionLost() const
{
    if (Backend::connectionLost())
        return true;
    if (!m_handle)
        return false;
    int moved = 0;
    return sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

void SqliteBackend::sessionEnded()
{
    // The server ends the transaction of a dropped session and of a
    // deadlock's victim before its error reaches the program.
    if (m_handle && !sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

int SqliteBackend::serverErrorNumber(int nativeCode) const
{
    // A stand-in procedure's refusal reaches the program as the server's
    // RAISERROR does.
    return nativeCode == kRaisedErrorCode ? DbError::kRaisedByProcedure : nativeCode;
}

QVariantList SqliteBackend::bindable(const QVariantList &values) const
{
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

namespace {

/// A column's value as the driver hands it over: whole numbers as 64-bit
/// integers, reals as doubles, text as text, NULL as a null text.
QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                   sqlite3_column_bytes(statement, column)));
    default:
        // Read in the engine's own encoding: asking for UTF-16 would have
        // the engine convert each text into a buffer of its own first.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                          sqlite3_column_bytes(statement, column)));
    }
}

} // namespace

Recordset SqliteBackend::results(QSqlQuery &query)
{
    if (!query.isSelect())
        return {};
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    sqlite3_stmt *statement = nullptr;
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        statement = *static_cast<sqlite3_stmt *const *>(handle.data());
    if (!statement)
        return readRows(query);

    // The declared types are the statement's, known before a row is read.
    const int count = sqlite3_column_count(statement);
    QList<DriverDate> dates;
    dates.reserve(count);
    bool anyDate = false;
    for (int c = 0; c < count; ++c) {
        dates << driverDateOf(sqlite3_column_decltype(statement, c));
        anyDate = anyDate || dates.constLast() != DriverDate::None;
    }
    const QSqlRecord record = query.record();
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);

    // The rows are read from the engine's statement itself, each value once,
    // into the rows handed back: the driver's own reading keeps a copy of
    // every row in a cache of its own and converts each text twice. Running
    // the statement has already stepped to its first row, if it has one; a
    // statement run to its end is no longer busy.
    QVector<QVector<QVariant>> rows;
    int step = sqlite3_stmt_busy(statement) ? SQLITE_ROW : SQLITE_DONE;
    while (step == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            if (anyDate && dates.at(c) != DriverDate::None)
                row << asServerValue(columnValue(statement, c), dates.at(c));
            else
                row << columnValue(statement, c);
        }
        rows << std::move(row);
        step = sqlite3_step(statement);
    }
    if (step != SQLITE_DONE) {
        // A fault met on the way (a stand-in function's error, a busy
        // database) ends the read with that fault, not with the rows read
        // so far as if they were all.
        raise(QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))),
                        QSqlError::ConnectionError, QString::number(step)),
              query.lastQuery());
    }
    return Recordset(std::move(names), std::move(rows));
}

Recordset SqliteBackend::runTranslated(const TranslatedStatement &statement, const QVariantList &values, int *rowsAffected)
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
        Recordset rows = runStandInProcedure(m_session, statement.procedure, arguments, m_currentDatabase);
        if (rowsAffected)
            *rowsAffected = -1;
        return rows;
    }
    case TranslatedStatement::Sql:
        break;
    }
    if (statement.readsCatalogue)
        refreshStandInCatalogue(database(), m_currentDatabase);
    return runNative(statement.text, statement.bind(values), rowsAffected);
}

Recordset SqliteBackend::run(const Sql &sql, int *rowsAffected, QList<Recordset> *results)
{
    // The server takes no more values in one call: what it would refuse is
    // refused here too, not run in parts unseen.
    refuseOverServerValues(sql.values().size(), sql.text());
    Recordset last;
    bool haveRows = false;
    int affected = 0;
    for (const TranslatedStatement &statement : translateTsql(sql.text(), m_declarations.get())) {
        Recordset rows = runTranslated(statement, sql.values(), &affected);
        for (const int column : statement.unnamedColumns)
            rows.setFieldName(column, QString());
        answerAsServer(rows, statement.resultValues);
        if (results && rows.fieldCount() > 0)
            *results << rows;
        if (rows.fieldCount() > 0 || !haveRows) {
            haveRows = rows.fieldCount() > 0;
            last = std::move(rows);
        }
    }
    if (rowsAffected)
        *rowsAffected = affected;
    return last;
}

Recordset SqliteBackend::runRequest(const QList<BatchStatement> &request, QList<Recordset> *results)
{
    // The stand-in reads a request in parts of its statements that its
    // numbering of values takes whole, each in turn; a check runs in its
    // turn, its question asked here and refused as the server refuses
    // (its error 50000 in the check's words), which ends the request there.
    // A request of more values than the server takes in one is refused whole,
    // as the server refuses it.
    if (const qsizetype count = serverValueCount(request); count > kServerMaxValues)
        refuseOverServerValues(count, request.isEmpty() ? QString() : request.first().sql.text());
    Recordset last;
    const auto keep = [&](Recordset rows) {
        if (rows.fieldCount() > 0 || last.fieldCount() == 0)
            last = std::move(rows);
    };
    Sql part;
    int partValues = 0;
    const auto sendPart = [&] {
        if (part.text().isEmpty())
            return;
        keep(run(part, nullptr, results));
        part = Sql();
        partValues = 0;
    };
    for (const BatchStatement &statement : request) {
        const Sql &sql = statement.sql;
        if (statement.check != BatchStatement::Check::None) {
            sendPart();
            int changed = 0;
            const Recordset found = run(sql, &changed);
            const bool refused = statement.check == BatchStatement::Check::UnlessFound ? found.eof()
                                 : statement.check == BatchStatement::Check::IfFound ? !found.eof()
                                 : statement.check == BatchStatement::Check::UnlessAsRead
                                     ? found.value(0, 0).toString() != statement.heldDigest
                                     : changed == 0;
            if (refused)
                throw DbError(statement.refusal, sql.text(), DbError::kRaisedByProcedure);
            continue;
        }
        const int values = int(sql.values().size());
        if (!part.text().isEmpty() && partValues + values > kStandInMaxValues)
            sendPart();
        if (part.text().isEmpty())
            part.add(batchOptions());
        part.add(sql.text() + QStringLiteral(";\n"), sql.values());
        partValues += values;
    }
    sendPart();
    return last;
}

Recordset SqliteBackend::callProcedure(const QString &fullName, const QVariantList &args)
{
    return runStandInProcedure(m_session, fullName, args, m_currentDatabase);
}

// A procedure's statements are part of the call that runs it: each is a
// step of the call's clock (its bound shared, a call made from the shown
// wait refused as busy), and none is a round trip of its own.

template <class Body>
auto SqliteBackend::ProcedureSession::step(const QString &what, Body &&body) -> decltype(body())
{
    const CallClock::Scope scope(m_backend.m_clock, what);
    if (!m_backend.isOpen())
        throw DbError(policy::notOpenWords(), what);
    if (m_backend.saves().lost())
        throw DbError(policy::lostTransactionWords(), what);
    return body();
}

Recordset SqliteBackend::ProcedureSession::runNative(const QString &text, const QVariantList &values, int *rowsAffected)
{
    return step(text, [&] { return m_backend.Backend::runNative(text, values, rowsAffected); });
}

int SqliteBackend::ProcedureSession::execute(const Sql &sql)
{
    return step(sql.text(), [&] {
        int affected = 0;
        m_backend.run(sql, &affected);
        return affected;
    });
}

Recordset SqliteBackend::ProcedureSession::query(const Sql &sql)
{
    return step(sql.text(), [&] { return m_backend.run(sql, nullptr); });
}

Recordset SqliteBackend::ProcedureSession::callProcedure(const QString &fullName, const QVariantList &args)
{
    return step(fullName, [&] { return m_backend.callProcedure(fullName, args); });
}

void SqliteBackend::ProcedureSession::beginProcedure()
{
    step(QStringLiteral("BeginTrans"), [&] { m_backend.saves().begin(); });
}

void SqliteBackend::ProcedureSession::commitProcedure()
{
    const QString what = QStringLiteral("CommitTrans");
    if (m_backend.saves().depth() == 0)
        throw DbError(QStringLiteral("No transaction is active."), what);
    step(what, [&] { m_backend.saves().commit(); });
}

void SqliteBackend::ProcedureSession::rollbackProcedure()
{
    const QString what = QStringLiteral("RollbackTrans");
    if (m_backend.saves().depth() == 0)
        throw DbError(QStringLiteral("No transaction is active."), what);
    if (!m_backend.isOpen())
        throw DbError(policy::notOpenWords(), what);
    m_backend.saves().rollback();
}

void SqliteBackend::driverTransaction(bool (QSqlDatabase::*step)(), const QString &what)
{
    // The driver's own transactions (behind the SQLite ODBC driver), on the
    // thread the connection lives on.
    onDriver([this, step, what] {
        QSqlDatabase connection = database();
        if (!(connection.*step)())
            raise(connection.lastError(), what);
    }, what);
}

void SqliteBackend::control(const QString &text)
{
    exec(text, {}, nullptr);
}

void SqliteBackend::begin()
{
    if (!m_handle) {
        driverTransaction(&QSqlDatabase::transaction, QStringLiteral("BeginTrans"));
        return;
    }
    control(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteBackend::commit()
{
    if (!m_handle) {
        driverTransaction(&QSqlDatabase::commit, QStringLiteral("CommitTrans"));
        return;
    }
    // A file replaced after the save began would take the save into the
    // old one, which no one reads any more: the save is lost, not written.
    if (connectionLost())
        throw DbError(QStringLiteral("The database file was replaced while the save was under way."), QStringLiteral("COMMIT"),
                      SQLITE_READONLY_DBMOVED, DbError::Fault::ConnectionLost);
    control(QStringLiteral("COMMIT"));
}

void SqliteBackend::rollback()
{
    if (!m_handle) {
        driverTransaction(&QSqlDatabase::rollback, QStringLiteral("RollbackTrans"));
        return;
    }
    // SQLite may have rolled the transaction back itself (an interrupted
    // write, a full disk): then there is nothing left to undo.
    if (!sqlite3_get_autocommit(m_handle))
        control(QStringLiteral("ROLLBACK"));
}

void SqliteBackend::savePoint(const QString &name)
{
    control(QStringLiteral("SAVEPOINT ") + name);
}

void SqliteBackend::releaseSavePoint(const QString &name)
{
    control(QStringLiteral("RELEASE ") + name);
}

void SqliteBackend::rollbackToSavePoint(const QString &name)
{
    control(QStringLiteral("ROLLBACK TO ") + name);
    control(QStringLiteral("RELEASE ") + name);
}

EngineTransaction SqliteBackend::engineTransaction()
{
    if (!m_handle)
        return EngineTransaction::Unknown;
    return sqlite3_get_autocommit(m_handle) ? EngineTransaction::Lost : EngineTransaction::Usable;
}

QString SqliteBackend::counterStatement(const QString &table, const QString &column, const QString &where) const
{
    return QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 %3 RETURNING %2").arg(table, column, where);
}

} // namespace db
