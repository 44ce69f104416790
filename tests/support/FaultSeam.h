#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {

class Connection;

/// Faults made on purpose, for the tests of how the program survives what a
/// hospital's server does to its clients: a connection that drops (a server
/// restart, a failover, the network), a save chosen as a deadlock's victim,
/// another program holding the write lock. They reach the connection
/// through its statement hook (platform/db/StatementHook.h) as the server's
/// driver would answer them; the program itself never plans one.
enum class FaultKind {
    DropConnection, ///< the connection is gone: the engine ends its transaction, every statement fails until it is opened again
    Deadlock,       ///< the engine ends the transaction and answers the server's error 1205
    LockTimeout,    ///< another program's lock outlasted the command timeout (LockHolder makes a real one on a file)
    AnswerLost,     ///< the engine runs the statement, then the connection drops before its answer arrives: the engine
                    ///< ends its open transaction (a COMMIT it ran stays done), the statement fails as DropConnection's
};

/// Makes the `atStatement`-th statement the connection sends from now on
/// (1 for the next; the transaction's own BEGIN and COMMIT count) meet the
/// fault, once. Replaces any fault planned before.
void planFault(Connection &connection, FaultKind kind, int atStatement);
/// Takes back a fault that has not happened yet.
void clearPlannedFault(Connection &connection);
/// Plans a fault at the `atStatement`-th statement from now (0: none); from
/// inside a tap, 1 is the statement being sent now.
void setPlannedFault(Connection &connection, FaultKind kind, int atStatement);
/// Hands every statement's text to `tap` before it is sent (nullptr: none).
void setStatementTap(Connection &connection, std::function<void(const QString &)> tap);

/// The statements the connection sends while this lives (their texts, in
/// order, BEGIN and COMMIT included), for a test to find where a save's
/// transaction begins and ends.
class SentStatements
{
public:
    explicit SentStatements(Connection &connection);
    ~SentStatements();
    SentStatements(const SentStatements &) = delete;
    SentStatements &operator=(const SentStatements &) = delete;

    const QStringList &texts() const { return m_texts; }
    void clear() { m_texts.clear(); }

private:
    Connection &m_connection;
    QStringList m_texts;
};

/// Another program holding the stand-in file's write lock (an exclusive
/// one, which keeps readers out too) for `milliseconds`, from a connection
/// of its own on a thread of its own; released at the end of the time or
/// when this is destroyed, whichever comes first.
class LockHolder
{
public:
    LockHolder(const QString &file, int milliseconds);
    ~LockHolder();
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    /// Whether the lock was taken (false when the file could not be locked).
    bool holds() const;
    /// Lets go at once.
    void release();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace db
