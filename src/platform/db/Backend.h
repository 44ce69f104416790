#pragma once

#include "platform/db/CallClock.h"
#include "platform/db/CallCounters.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/db/Recordset.h"
#include "platform/db/SaveStack.h"
#include "platform/db/StatementCache.h"
#include "platform/db/Sql.h"
#include "platform/db/SqlRequest.h"
#include "platform/db/StatementHook.h"
#include "platform/db/DbError.h"
#include "platform/db/DriverThread.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <atomic>
#include <functional>
#include <memory>

class QSqlError;
class QSqlQuery;

namespace db {

/// What one database engine behind db::Connection does its own way: how the
/// program's T-SQL reaches it, how values are bound and results read, how
/// transactions and save points are spoken, how a counter number is taken in
/// one statement, how a stored procedure is called, and how it is opened.
/// One subclass per engine. This class is the statement runner the engines
/// share: the hand-over to the driver's thread, the statement cache, the
/// statement hook, counting, tracing and naming an engine's faults; the
/// saves open on the engine are its SaveStack. The Connection keeps what
/// the program sees (the transaction depth, the trace's switch).
///
/// The Qt driver is the road to the engine: QSQLITE for the stand-in's file,
/// QODBC for the hospital's server (and, in the tests, for the stand-in
/// behind the SQLite ODBC driver). On the QODBC road every Qt call of the
/// connection runs on a DriverThread of its own, and the window's thread
/// waits for it, showing the nurse the wait; the QSQLITE road stays on the
/// caller's thread, where the stand-in's busy handler shows the wait.
class Backend : public SaveSteps
{
public:
    Backend(CallClock &clock, CallCounters &counters, QString connectionName);
    virtual ~Backend();
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    /// Opens the Qt connection; raises DbError. No password outlives it.
    void open(const ConnectionSettings &settings, int connectionTimeout, int commandTimeout);
    /// Closes and destroys a backend. One whose driver thread is stuck in a
    /// statement the caller gave up on is left to that thread, which closes
    /// and destroys it once the statement ends.
    static void retire(std::unique_ptr<Backend> backend);

    /// Opens the backend on a wire instead of a driver: every statement it
    /// would send goes to `wire`, which answers it (those sent unprepared to
    /// `unprepared`, when given).
    void openOnWire(StatementWire wire, StatementWire unprepared = {});
    void close();
    bool isOpen() const override;
    QSqlDatabase database() const;

    virtual void setCommandTimeout(int seconds);
    /// Shows every statement to `hook` before it is sent (StatementHook.h;
    /// nullptr: none). Not owning.
    void setStatementHook(StatementHook *hook) { m_statementHook = hook; }

    /// Runs one statement in the engine's own SQL with positional values.
    /// A text is prepared (parsed and planned) once per connection and kept
    /// ready, so that the next run only binds its values; see
    /// kStatementCacheSize for how many stay ready.
    Recordset exec(const QString &text, const QVariantList &values, int *rowsAffected);
    /// Runs one statement without values as it is, without preparing it
    /// (the engine reads it as a batch of its own, not as a call).
    Recordset execDirect(const QString &text);

    /// Runs one statement in the engine's own SQL as a statement of the
    /// call that runs now (CallClock): counted and traced; outside a save,
    /// one the server chose as a deadlock's victim runs once more when it
    /// writes nothing; one that fails inside a save asks the engine whether
    /// the save is still open (SaveStack::lost()). `direct` sends it
    /// unprepared, as execDirect() does.
    Recordset runNative(const QString &text, const QVariantList &values = {}, int *rowsAffected = nullptr, bool direct = false);
    /// The saves open on the engine: the connection's and a stand-in
    /// procedure's own.
    SaveStack &saves() { return m_saves; }
    const SaveStack &saves() const { return m_saves; }
    /// Logs each statement's text and time (never its values).
    void setTraceEnabled(bool enabled) { m_trace = enabled; }

    /// Statements kept prepared per connection (StatementCache).
    static constexpr int kStatementCacheSize = StatementCache::kSize;
    /// Statements held prepared now.
    int cachedStatements() const { return m_statements.size(); }

    /// Runs the program's T-SQL text (translated where the engine needs it);
    /// every statement goes through runNative(). `results`, when
    /// given, receives every result of the text in order (each statement's
    /// or procedure's that has columns), the last of which is answered.
    virtual Recordset run(const Sql &sql, int *rowsAffected, QList<Recordset> *results = nullptr) = 0;
    /// Runs one request of a batch: the server gets it as one text
    /// (serverRequest()).
    virtual Recordset runRequest(const QList<BatchStatement> &request, QList<Recordset> *results);
    /// Runs one request of a batch as a whole save of its own, the
    /// transaction begun and committed within it (Connection::runBatchAsSave):
    /// here the save's steps around the request; the server's backend sends
    /// them inside the request's one text. A failure leaves the save open
    /// on saves() for the connection to roll back. `results`, when given,
    /// takes every result the request answered, as runRequest's.
    virtual Recordset runSaveRequest(const QList<BatchStatement> &request, QList<Recordset> *results = nullptr);
    /// Calls a stored procedure by its full name with positional arguments.
    virtual Recordset callProcedure(const QString &fullName, const QVariantList &args) = 0;
    /// The database that names without one go to: the server's DB_NAME();
    /// on the stand-in the last USE, "" before any.
    virtual QString currentDatabase() { return {}; }
    /// Makes `name`, as currentDatabase() answered it, current again.
    virtual void restoreCurrentDatabase(const QString &name) { Q_UNUSED(name); }

    /// Whether the connection is known to be gone without asking the engine
    /// a statement (the stand-in's file replaced under it), or a planned
    /// fault dropped it.
    virtual bool connectionLost() const { return m_lost || (m_driver && m_driver->stuck()); }
    /// Whether the engine's connection is the database itself (a private
    /// in-memory stand-in), which closing would lose: a lost one is then
    /// taken up again as it is instead of being opened anew.
    virtual bool isTheDatabase() const { return false; }
    /// Whether the database itself is gone (the stand-in's file moved or
    /// deleted), not only the connection to it.
    virtual bool databaseMissing() const { return false; }
    /// Takes up a connection that isTheDatabase() again after a loss.
    void takeUpAgain() { m_lost = false; }

    /// One statement that adds one to `column` of the rows `where` selects
    /// (a "WHERE ..." text or empty) and answers the new value.
    virtual QString counterStatement(const QString &table, const QString &column, const QString &where) const = 0;

    /// Raises the DbError of a failed Qt call.
    [[noreturn]] void raise(const QSqlError &error, const QString &what) const;

protected:
    /// Gives the Qt connection, before it opens, what the log-on needs:
    /// the ODBC road's connection string, login and timeouts here; an
    /// engine with a road of its own says its own. Raises DbError for a
    /// connection that must not be opened.
    virtual void configure(QSqlDatabase &database, const ConnectionSettings &settings, int connectionTimeout, int commandTimeout);
    /// Called once the Qt connection is open / before it closes.
    virtual void opened(const ConnectionSettings &) {}
    virtual void closing() {}
    /// Values as the engine stores them.
    virtual QVariantList bindable(const QVariantList &values) const { return values; }
    /// An empty text for a null QString; every other value as it is.
    static QVariant textIsNeverNull(const QVariant &value);
    /// The rows a statement answers, once it has run.
    virtual Recordset results(QSqlQuery &query);
    /// Once a text is prepared, before its first run (the server's query timeout).
    virtual void prepared(QSqlQuery &) {}
    /// Around each statement's execution (the stand-in's timeout clock).
    virtual void statementStarted() {}
    virtual void statementFinished() {}
    /// What an engine's error code (and text) means for the program: the
    /// command timeout (SQLite's interrupt), another program's lock past
    /// it, a lost connection, a deadlock's victim, or the statement's own
    /// error.
    virtual DbError::Fault faultOf(int nativeCode, const QString &text) const;
    /// The engine ended the session's transaction on its own (a lost
    /// session, a deadlock's victim), as the server does before its error
    /// reaches the program: the stand-in ends its own to match.
    virtual void sessionEnded() {}
    /// The server's error when a lock was not granted within LOCK_TIMEOUT.
    static constexpr int kLockTimeoutExpired = 1222;
    /// The server's error number of an engine's code (the server's own
    /// numbers as they are).
    virtual int serverErrorNumber(int nativeCode) const { return nativeCode; }

    static Recordset readRows(QSqlQuery &query) { return rowsOf(query); }

    using DriverWait = CallClock::Waiting;
    /// Runs `job`, which makes Qt calls of the connection, where the
    /// connection lives: on its driver thread (waiting for it, the wait
    /// shown to the nurse, bounded as `wait` says) or, on the QSQLITE road,
    /// at once. `what` names the statement for a timeout's error.
    void onDriver(const std::function<void()> &job, const QString &what, DriverWait wait = DriverWait::Statement);
    /// Whether the driver thread was left running a job given up on.
    bool driverStuck() const { return m_driver && m_driver->stuck(); }
    /// Whether a Qt connection (not a wire) is open.
    bool hasDriverConnection() const;

    /// The bound and the observer of every wait, the connection's.
    CallClock &m_clock;
    /// Where the statements run and the texts prepared are counted.
    CallCounters &m_counters;
    const QString m_name;
    bool m_lost = false; ///< the connection was answered as lost: it sends nothing more

    /// Before a statement goes: a lost connection sends nothing, and the
    /// connection's statement hook sees it and may answer in the engine's
    /// place (StatementHook.h).
    void beforeSending(const QString &text);
    /// After the engine answered a statement: the hook may lose the answer
    /// on its way back (StatementHook::sent).
    void afterSending(const QString &text);
    /// Where the statement running on the driver thread puts every result
    /// it answers (the server's several results of a batch), when the
    /// caller asked for them; touched on that thread only.
    QList<Recordset> *m_resultsSink = nullptr;
    /// Where the caller wants every result of the statement it runs now.
    QList<Recordset> *m_allResults = nullptr;

    /// Raises the error a wire answered with, as the server's driver would
    /// have it: with the fault its number and words say.
    [[noreturn]] void raiseWireError(const DbError &error, const QString &text) const;

private:
    /// What a statement answers.
    struct Answer
    {
        Recordset rows;
        int rowsAffected = 0;
        QList<Recordset> all;
        bool prepared = false; ///< the text was prepared afresh (counted on the caller's thread)
    };
    /// Runs a statement's `body` where the connection lives and hands its
    /// answer to the caller.
    template <class Body>
    Recordset answered(const Body &body, const QString &text, int *rowsAffected = nullptr);


    /// The connection's own thread on the QODBC road (none on QSQLITE or a wire).
    std::unique_ptr<DriverThread> m_driver;
    std::atomic<bool> m_driverOpen = false;
    int m_loginTimeout = 0; ///< seconds the log-on waits for the server
    StatementWire m_wire;
    StatementWire m_unpreparedWire;
    StatementCache m_statements;
    StatementHook *m_statementHook = nullptr;
    SaveStack m_saves{*this};
    bool m_trace = false;
};

} // namespace db
