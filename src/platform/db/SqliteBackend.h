#pragma once

#include "platform/db/Backend.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/StandInSession.h"

#include <QElapsedTimer>

#include <memory>

struct sqlite3;

namespace db {

struct TranslatedStatement;
class SqliteDeclarations;

/// The embedded SQLite stand-in: translates the program's T-SQL, answers
/// procedure calls with the stand-in procedures, installs the functions and
/// collation that make it compare as the server does, speaks SAVEPOINT and
/// RETURNING, and waits for another program's lock within the command
/// timeout instead of failing at once. A transaction takes the write lock at
/// its start (BEGIN IMMEDIATE): two saves that each read and then write would
/// otherwise both hold a read lock and lock each other out.
///
/// Dates are kept as text; a result column that is a date on the server (a
/// column declared as one, or an expression the translator knows is one)
/// comes back as the server's driver hands it: a QDateTime (a QDate for the
/// date type, a QTime for time), NULL staying NULL.
///
/// Behind the SQLite ODBC driver (the tests' road) there is no native handle:
/// no stand-in functions, and the driver's transactions.
///
/// A stand-in procedure written in C++ runs its statements on the backend
/// itself (StandInSession), as a procedure's statements run inside the
/// hospital's server.
class SqliteBackend final : public Backend
{
public:
    SqliteBackend(CallClock &clock, CallCounters &counters, QString connectionName);
    ~SqliteBackend() override;

    void setCommandTimeout(int seconds) override;

    Recordset run(const Sql &sql, int *rowsAffected, QList<Recordset> *results = nullptr) override;
    Recordset runRequest(const QList<BatchStatement> &request, QList<Recordset> *results) override;
    Recordset callProcedure(const QString &fullName, const QVariantList &args) override;
    QString currentDatabase() override { return m_currentDatabase; }
    void restoreCurrentDatabase(const QString &name) override { m_currentDatabase = name.toUpper(); }

    void begin() override;
    void commit() override;
    void rollback() override;
    void savePoint(const QString &name) override;
    void releaseSavePoint(const QString &name) override;
    void rollbackToSavePoint(const QString &name) override;
    EngineTransaction engineTransaction() override;
    bool connectionLost() const override;
    bool isTheDatabase() const override { return m_inMemory; }
    bool databaseMissing() const override;

    QString counterStatement(const QString &table, const QString &column, const QString &where) const override;

protected:
    void configure(QSqlDatabase &database, const ConnectionSettings &settings, int connectionTimeout, int commandTimeout) override;
    void opened(const ConnectionSettings &settings) override;
    void closing() override;
    QVariantList bindable(const QVariantList &values) const override;
    void statementStarted() override;
    void statementFinished() override;
    DbError::Fault faultOf(int nativeCode, const QString &text) const override;
    void sessionEnded() override;
    int serverErrorNumber(int nativeCode) const override;
    Recordset results(QSqlQuery &query) override;

private:
    Recordset runTranslated(const TranslatedStatement &statement, const QVariantList &values, int *rowsAffected);
    void applyTimeouts();
    void control(const QString &text);
    void driverTransaction(bool (QSqlDatabase::*step)(), const QString &what);
    static int progress(void *backend);
    static int busy(void *backend, int count);
    /// Milliseconds the call that runs now has waited (the connection's call
    /// clock; a statement's own outside any call).
    qint64 waited() const;

    /// What the stand-in's procedures run their statements on.
    class ProcedureSession final : public StandInSession
    {
    public:
        explicit ProcedureSession(SqliteBackend &backend) : m_backend(backend) {}
        Recordset runNative(const QString &text, const QVariantList &values, int *rowsAffected) override;
        int execute(const Sql &sql) override;
        Recordset query(const Sql &sql) override;
        Recordset callProcedure(const QString &fullName, const QVariantList &args) override;
        int transactionDepth() const override { return m_backend.saves().depth(); }
        void beginProcedure() override;
        void commitProcedure() override;
        void rollbackProcedure() override;

    private:
        /// One statement (or step of the procedure's own transaction) of
        /// the call that runs the procedure: on its clock, and only while
        /// the connection is open and its save usable.
        template <class Body>
        auto step(const QString &what, Body &&body) -> decltype(body());
        SqliteBackend &m_backend;
    };
    ProcedureSession m_session{*this};
    sqlite3 *m_handle = nullptr;
    /// The types of the database's own tables, for the translator.
    std::unique_ptr<SqliteDeclarations> m_declarations;
    int m_commandTimeout = 30;
    bool m_inMemory = false;
    QString m_file; ///< the database file, when it is one
    QString m_currentDatabase;
    QElapsedTimer m_statementTimer; ///< runs while a statement executes
    QElapsedTimer m_lockWait;       ///< a wait for a lock outside any call of the program
};

} // namespace db
