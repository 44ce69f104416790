#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

class QSqlError;
class QSqlQuery;

namespace db {

/// Whether the engine still holds the transaction the connection opened.
enum class EngineTransaction {
    Usable,  ///< open and able to commit
    Lost,    ///< ended (or spoilt) by the engine after a failure
    Unknown, ///< the engine cannot be asked
};

/// What one database engine behind db::Connection does its own way: how the
/// program's T-SQL reaches it, how values are bound and results read, how
/// transactions and save points are spoken, how a counter number is taken in
/// one statement, how a stored procedure is called. One subclass per engine;
/// the Connection keeps what the program sees (the transaction depth, a
/// failed transaction, statement counts, the trace).
///
/// The Qt driver is the road to the engine: QSQLITE for the stand-in's file,
/// QODBC for the hospital's server (and, in the tests, for the stand-in
/// behind the SQLite ODBC driver).
class Backend
{
public:
    Backend(Connection &connection, QString connectionName);
    virtual ~Backend();
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    /// Opens the Qt connection; raises DbError. No password outlives it.
    void open(const ConnectionSettings &settings, int connectionTimeout, int commandTimeout);
    /// Opens the backend on a wire instead of a driver: every statement it
    /// would send goes to `wire`, which answers it.
    void openOnWire(StatementWire wire);
    void close();
    bool isOpen() const;
    QSqlDatabase database() const;

    virtual void setCommandTimeout(int seconds);

    /// Runs one statement in the engine's own SQL with positional values.
    /// A text is prepared (parsed and planned) once per connection and kept
    /// ready, so that the next run only binds its values; see
    /// kStatementCacheSize for how many stay ready.
    Recordset exec(const QString &text, const QVariantList &values, int *rowsAffected);
    /// Runs one statement without values as it is, without preparing it
    /// (the engine reads it as a batch of its own, not as a call).
    Recordset execDirect(const QString &text);

    /// Statements kept prepared per connection, the least recently run
    /// dropped first: enough for every text a form runs over and over.
    static constexpr int kStatementCacheSize = 256;
    /// Texts prepared since open (a text run again from the cache is not).
    quint64 preparedCount() const { return m_preparedCount; }
    /// Statements held prepared now.
    int cachedStatements() const { return int(m_statements.size()); }
    /// Forgets every prepared statement (a changed schema, closing).
    void clearStatementCache();

    /// Runs the program's T-SQL text (translated where the engine needs it);
    /// every statement goes through Connection::runNative. `results`, when
    /// given, receives every result of the text in order (each statement's
    /// or procedure's that has columns), the last of which is answered.
    virtual Recordset run(const Sql &sql, int *rowsAffected, QList<Recordset> *results = nullptr) = 0;
    /// Calls a stored procedure by its full name with positional arguments.
    virtual Recordset callProcedure(const QString &fullName, const QVariantList &args) = 0;
    /// The database that names without one go to: the server's DB_NAME();
    /// on the stand-in the last USE, "" before any.
    virtual QString currentDatabase() { return {}; }
    /// Makes `name`, as currentDatabase() answered it, current again.
    virtual void restoreCurrentDatabase(const QString &name) { Q_UNUSED(name); }

    virtual void begin() = 0;
    virtual void commit() = 0;
    /// Rolls the whole transaction back; nothing to do when the engine has
    /// already ended it.
    virtual void rollback() = 0;
    virtual void savePoint(const QString &name) = 0;
    virtual void releaseSavePoint(const QString &name) = 0;
    virtual void rollbackToSavePoint(const QString &name) = 0;
    /// Asked after a statement of a transaction failed.
    virtual EngineTransaction engineTransaction() = 0;

    /// One statement that adds one to `column` of the rows `where` selects
    /// (a "WHERE ..." text or empty) and answers the new value.
    virtual QString counterStatement(const QString &table, const QString &column, const QString &where) const = 0;

    /// Raises the DbError of a failed Qt call.
    [[noreturn]] void raise(const QSqlError &error, const QString &what) const;

protected:
    /// Called once the Qt connection is open / before it closes.
    virtual void opened(const ConnectionSettings &) {}
    virtual void closing() {}
    /// Values as the engine stores them.
    virtual QVariantList bindable(const QVariantList &values) const { return values; }
    /// An empty text for a null QString; every other value as it is.
    static QVariant textIsNeverNull(const QVariant &value);
    /// The rows a statement answers, once it has run.
    virtual Recordset results(QSqlQuery &query);
    /// Around each statement's execution (the stand-in's timeout clock).
    virtual void statementStarted() {}
    virtual void statementFinished() {}
    /// The error of an engine's own code (SQLite's interrupt is the command timeout).
    virtual bool isTimeout(int nativeCode) const;
    /// The engine's code for a database that another program kept locked
    /// past the command timeout.
    virtual bool isBusy(int nativeCode) const;
    /// The server's error number of an engine's code (the server's own
    /// numbers as they are).
    virtual int serverErrorNumber(int nativeCode) const { return nativeCode; }

    static Recordset readRows(QSqlQuery &query);

    Connection &m_connection;
    const QString m_name;

private:
    struct PreparedStatement;
    PreparedStatement *preparedFor(const QString &text, std::unique_ptr<PreparedStatement> &uncached);
    void evictOldest();

    StatementWire m_wire;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
    quint64 m_useClock = 0;
    quint64 m_preparedCount = 0;
};

} // namespace db
