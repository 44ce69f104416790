#pragma once

#include "platform/db/CallClock.h"
#include "platform/db/CallCounters.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Reopening.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlRequest.h"
#include "platform/db/StatementHook.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace db {

class Backend;

/// The one database connection of the program (see shared()). Every value
/// goes as a bound parameter. Failures raise DbError.
///
/// SQL text is T-SQL. What differs between the engines lives in one backend
/// per engine (SqlServerBackend over ODBC, SqliteBackend for the stand-in);
/// nothing outside platform/db asks which one it talks to. On the SQLite
/// stand-in each text is translated first (SqlTranslator.h), may hold several
/// statements separated by ";", and a procedure call in it (EXEC DB..name ?, ?)
/// runs the stand-in procedure. Date values (QDate, QDateTime) are bound as
/// the stand-in stores dates, "yyyy-MM-dd hh:mm:ss".
///
/// When a statement fails inside a transaction and the engine ends the
/// transaction for it (SQLite does on a timeout, for example), the connection
/// never goes on as if it were still open: every further statement and
/// commit raises until the caller rolls back, so nothing of the save is
/// written and nothing after the failure runs on its own (autocommitted).
///
/// A wait for the database is bounded by the command timeout for the whole
/// of one call of the program (a procedure's own reads and the stand-in's
/// reads of its schema included), and shown to the nurse through the
/// WaitObserver. A connection that is lost (the server restarted, failed
/// over or dropped off the network; the stand-in's file replaced) is opened
/// again at the next statement outside a transaction; a save whose
/// transaction it took with it, or that the server chose as a deadlock's
/// victim, fails whole in words the nurse understands, and the program log
/// says what happened. A statement outside a transaction that was a
/// deadlock's victim runs once more.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    /// Opens the connection; on SQLite also prepares the stand-in (collation,
    /// functions, procedures). Raises DbError when it cannot connect; for
    /// the server its detail() says for IT which of no answer / refused /
    /// unknown host / wrong login it was, with the SQLSTATE and the seconds
    /// waited (the description keeps the driver's words).
    ///
    /// On the server's road the log-on runs on the connection's own thread
    /// while the window's thread waits and is told waiting() with the
    /// connection timeout, as for a statement: when the observer's
    /// stopAsked() answers true the log-on is abandoned at once (left to
    /// end on its thread, which then closes what it opened) and open()
    /// raises DbError::Fault::Stopped. A driver that outlives its own
    /// login timeout is abandoned the same way a moment later (Timeout).
    void open(const ConnectionSettings &settings);
    /// Opens the hospital's server backend on `wire` instead of the ODBC
    /// driver: every statement it would send the server goes to `wire`; those
    /// it sends unprepared, as batches of their own (the transaction's
    /// statements, USE), go to `unprepared` when one is given.
    void openOnWire(StatementWire wire, StatementWire unprepared = {});
    void close();
    bool isOpen() const;

    Dialect dialect() const { return m_settings.dialect; }
    /// The settings it was opened with; the password is never kept.
    const ConnectionSettings &settings() const { return m_settings; }
    /// A description of where the connection goes, without any password.
    QString connectionString() const;

    /// Seconds to wait for the server when connecting / for one statement
    /// (0: no limit). Set them before open(); the command timeout may also
    /// change later. A statement that runs out of time raises DbError
    /// (Fault::Timeout) in the nurse's words (policy::timeoutWords()).
    void setConnectionTimeout(int seconds) { m_clock.setConnectionTimeout(seconds); }
    int connectionTimeout() const { return m_clock.connectionTimeout(); }
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_clock.commandTimeout(); }

    /// Runs a statement that returns no rows; answers the rows affected (of
    /// the last statement, when the text holds several).
    int execute(const Sql &sql);
    int execute(const QString &text, const QVariantList &values = {}) { return execute(Sql(text, values)); }

    /// Runs a statement and fetches all its rows (of the last statement that
    /// returns rows, when the text holds several).
    Recordset query(const Sql &sql);
    Recordset query(const QString &text, const QVariantList &values = {}) { return query(Sql(text, values)); }

    /// Calls a stored procedure by its full name ("STATION..Nurse_Station")
    /// with positional arguments. On SQL Server: EXEC name ?, ?, ...; on the
    /// stand-in: the procedure registered under that name. Answers the rows
    /// of its last result (empty when it returns none).
    Recordset callProcedure(const QString &fullName, const QVariantList &args = {});

    /// Runs one request of a db::Batch (several statements sent as one):
    /// one round trip, the server getting them as one text
    /// (serverRequest()). `results`, when given, receives every result of
    /// the request in order.
    Recordset runBatch(const QList<BatchStatement> &request, QList<Recordset> *results = nullptr);
    /// Runs one request of a db::Batch as a whole save of its own, outside
    /// any transaction: BEGIN, the statements and COMMIT in one round trip
    /// (the server gets serverSaveRequest(); the stand-in runs its BEGIN,
    /// the statements and its COMMIT within that trip). The connection is
    /// in a transaction while it runs. A fault is told as at a save's
    /// COMMIT, since the COMMIT went in that call: a lost answer on the
    /// server is in doubt. On failure what the engine may still hold is
    /// rolled back and the error goes on (db::runSave runs it, SaveRun.h).
    /// `results`, when given, takes every result the batch answered.
    Recordset runBatchAsSave(const QList<BatchStatement> &request, QList<Recordset> *results = nullptr);

    /// Transactions. A BeginTrans inside another opens a save point, which its
    /// CommitTrans keeps and its RollbackTrans undoes; the outermost decides.
    /// The outermost takes the engine's write lock at once (SQLite: BEGIN
    /// IMMEDIATE), waiting for another program's save within the command
    /// timeout, so that two saves never lock each other out half-way.
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const { return m_transactionDepth > 0; }
    int transactionDepth() const { return m_transactionDepth; }
    /// True when the engine ended the open transaction after a failed
    /// statement: it can only be rolled back.
    bool transactionLost() const;

    /// Takes the next number of a counter row atomically: adds one to
    /// `column` of the row of `table` that `where` selects ("WHERE ..." or
    /// just the condition, with bound values; empty for a one-row table) and
    /// answers the new value, in one statement on both engines, so that two
    /// stations never get the same number. `table` ("STATION..tbX") and
    /// `column` are names fixed in code, never input. Raises DbError when no
    /// row matches.
    qint64 nextCounterValue(const QString &table, const QString &column, const Sql &where = {});

    /// What the connection has done since it opened (statements, round
    /// trips, preparations, reopenings; CallCounts), for the tests and the
    /// benchmarks.
    CallCounts counters() const;
    /// Where the connection counts, and the latency the benchmarks add to
    /// each round trip.
    CallCounters &counting() { return m_counters; }
    /// The statements and the round trips of counters(), as the areas'
    /// tests read them.
    quint64 statementCount() const { return m_counters.counts().statements; }
    quint64 roundTrips() const { return m_counters.counts().roundTrips; }
    /// A number that no other opening of any connection of this run has
    /// (0 while closed): what rows kept for one log-on are kept by.
    quint64 session() const { return m_backend ? m_session : 0; }
    /// Opt-in trace of statement text and elapsed time to the log (never the
    /// bound values: they hold patient data).
    void setTraceEnabled(bool enabled);
    bool traceEnabled() const { return m_trace; }

    /// The Qt connection underneath, for the platform's own use.
    QSqlDatabase database() const;
    /// The database that names without one go to: the server's DB_NAME(); on
    /// the stand-in the one a "USE db" chose last ("" before any).
    QString currentDatabase() const;
    /// Makes a database that currentDatabase() answered current again.
    void restoreCurrentDatabase(const QString &name);
    /// Makes `database` (a plain name fixed in code, never input) the one
    /// that names without a database go to: the server's USE, sent as a
    /// batch of its own so that the session keeps it. Raises DbError for a
    /// name that is not plain.
    void useDatabase(const QString &database);

    /// Runs one statement exactly as given, in the engine's own SQL, with
    /// positional "?" values (the stand-in's own files use it). Answers its
    /// rows; `rowsAffected` receives the count when given.
    Recordset runNative(const QString &text, const QVariantList &values = {}, int *rowsAffected = nullptr);
    /// Shows every statement to `hook` before it is sent (StatementHook.h;
    /// nullptr: none). Not owning; it stays installed across reopening.
    void setStatementHook(StatementHook *hook);
    StatementHook *statementHook() const { return m_statementHook; }

    /// How long each call may wait, and who is told: background work
    /// (BackgroundWork.h) runs its calls on it.
    CallClock &callClock() { return m_clock; }

private:
    template <class Body>
    auto call(const QString &what, Body &&body) -> decltype(body());
    void retireBackend();
    /// What a backend this connection holds is given when it is made.
    BackendWiring wiring() const { return {m_statementHook, m_trace}; }
    void reopenIfLost(const QString &what);
    [[noreturn]] void raiseInNurseWords(const DbError &error, const QString &what);
    void checkUsable(const QString &what) const;

    ConnectionSettings m_settings;
    QString m_name;
    std::unique_ptr<Backend> m_backend;
    /// How long each call may wait, and who is told: handed to the backend.
    CallClock m_clock;
    /// What the connection and its backends did: handed to the backend.
    CallCounters m_counters;
    /// Opens the backend, and opens it again when the connection was lost.
    Reopening m_reopening;
    int m_transactionDepth = 0;
    bool m_committing = false; ///< the outermost COMMIT is under way
    quint64 m_session = 0;
    bool m_trace = false;
    StatementHook *m_statementHook = nullptr;
};

/// Commits only when told to; otherwise rolls back when it goes out of
/// scope, so that a save that fails half-way writes nothing.
class Transaction
{
public:
    explicit Transaction(Connection &connection) : m_connection(connection) { m_connection.beginTrans(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_connection.rollbackTrans();
            } catch (...) {
                // A destructor must not throw: the error that left the
                // transaction open is already on its way to the caller.
            }
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_connection.commitTrans();
        m_done = true;
    }
    void rollback()
    {
        m_done = true;
        m_connection.rollbackTrans();
    }

private:
    Connection &m_connection;
    bool m_done = false;
};

/// Sets the connection's current database back to what it was when this was
/// made, failure included: a check that runs "USE db" must not send the
/// program's later statements without a database to another one.
class KeepCurrentDatabase
{
public:
    explicit KeepCurrentDatabase(Connection &connection);
    /// Keeps `name`, as currentDatabase() answered it earlier (one question
    /// for a whole run of checks).
    KeepCurrentDatabase(Connection &connection, QString name);
    ~KeepCurrentDatabase();
    KeepCurrentDatabase(const KeepCurrentDatabase &) = delete;
    KeepCurrentDatabase &operator=(const KeepCurrentDatabase &) = delete;

private:
    Connection &m_connection;
    QString m_name;
};

/// The program's one shared connection, owned by the current-user component.
/// Raises DbError when none has been opened.
Connection &shared();
bool hasShared();
/// The connection db::shared() answers on the calling thread only
/// (nullptr: the program's one). The background thread sets its own.
void setThreadConnection(Connection *connection);
Connection *threadConnection();
/// Registers the shared connection (the current-user component at login, a
/// test fixture in tests). Not owning; pass nullptr to clear.
void setShared(Connection *connection);

} // namespace db
