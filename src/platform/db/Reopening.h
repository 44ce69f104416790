#pragma once

#include "platform/db/ConnectionSettings.h"
#include "platform/db/StatementHook.h"

#include <QString>

#include <memory>

namespace db {

class Backend;
class CallClock;
class CallCounters;

/// What a backend is given when it is made: the statement hook and the
/// trace of the connection that will hold it, as they are now.
struct BackendWiring
{
    StatementHook *hook = nullptr;
    bool trace = false;
};

/// Opening the connection's engine, and opening it again when it was lost
/// (the server restarted, failed over or dropped off the network; the
/// stand-in's file replaced): which backend the engine takes, the log-on's
/// password held for that in memory only, the wire a test opened it on,
/// and the database the program had made current. The connection owns one
/// and asks it before each statement outside a transaction; it makes and
/// retires the backends, never the other way round.
class Reopening
{
public:
    Reopening(CallClock &clock, CallCounters &counters, QString connectionName);
    Reopening(const Reopening &) = delete;
    Reopening &operator=(const Reopening &) = delete;

    /// Opens the backend of the engine `settings` name, logging on with
    /// `password`, and keeps what opening it again takes. Raises DbError:
    /// the driver's words, with a detail that tells IT which way a log-on
    /// to the server failed; the program log says where it went (never the
    /// password).
    std::unique_ptr<Backend> open(const ConnectionSettings &settings, const QString &password, const BackendWiring &wiring);
    /// Opens the hospital's server backend on `wire` instead of the driver
    /// (Connection::openOnWire); opened again, it goes on the same wire.
    std::unique_ptr<Backend> openOnWire(StatementWire wire, StatementWire unprepared, const BackendWiring &wiring);
    /// The connection closed: nothing is kept for opening it again.
    void forget();

    /// A fault said the connection is gone: it is opened again before the
    /// next statement outside a transaction.
    void markLost() { m_reopenNeeded = true; }
    bool lost() const { return m_reopenNeeded; }
    /// Opens `backend` again when it was lost (marked, or found gone), else
    /// leaves it. A private in-memory database is taken up again as it is;
    /// any other backend is retired and a new one opened in its place, which never
    /// makes an empty database where a lost file was, and which is given
    /// back the database the program had made current. When opening fails,
    /// `backend` is left empty and DbError tells the nurse the database
    /// cannot be reached; the next call tries again.
    void reopenIfLost(std::unique_ptr<Backend> &backend, const QString &what, const BackendWiring &wiring);

private:
    std::unique_ptr<Backend> openBackend(const ConnectionSettings &settings, const QString &password,
                                         const BackendWiring &wiring);
    std::unique_ptr<Backend> onWire(const BackendWiring &wiring) const;
    /// The database, for the program log.
    QString where() const;

    CallClock &m_clock;
    CallCounters &m_counters; ///< where the backends count, and the reopens are counted
    const QString m_name;
    /// The settings it was opened with, without the password.
    ConnectionSettings m_settings;
    /// The log-on's password, held in memory only for opening a lost
    /// connection again: never written, logged or shown.
    QString m_logOnPassword;
    StatementWire m_wire; ///< the wire it was opened on, if any
    StatementWire m_unpreparedWire;
    QString m_lostDatabase;      ///< the stand-in's current database when its connection was lost
    bool m_reopenNeeded = false; ///< open it again before the next statement outside a transaction
};

} // namespace db
