#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

namespace db {

/// An error raised by the database layer or by code that traps nothing and
/// passes its failure to the nearest caller with a handler. `description()`
/// is what the common error box shows; `source()` says where it happened.
class DbError : public std::runtime_error
{
public:
    /// What went wrong between the program and the database, where the
    /// program answers it in a way of its own (waits, opens the connection
    /// again, runs a save once more) rather than only reporting it.
    enum class Fault {
        None,           ///< any other error: the statement's own
        Busy,           ///< another program kept the database locked past the command timeout
        Timeout,        ///< the statement ran past the command timeout
        ConnectionLost, ///< the connection is gone (server restart, failover, network, the file replaced)
        DeadlockVictim, ///< the server undid the whole transaction to end a deadlock
        Stopped,        ///< the nurse stopped the wait: the statement was cancelled, nothing written
        DiskFull,       ///< the database has no room left to write
        CommitInDoubt,  ///< the answer to a COMMIT was lost: the save may or may not be kept
    };

    /// The server's number of an error that a procedure raised itself
    /// (RAISERROR with a text, or a message of the hospital's own, numbered
    /// from here up): the procedure refused and says why in words meant for
    /// the nurse, having written nothing.
    static constexpr int kRaisedByProcedure = 50000;

    /// The server's number of a transaction chosen as a deadlock's victim.
    static constexpr int kDeadlockVictim = 1205;

    explicit DbError(const QString &description, const QString &source = {}, int number = 0, Fault fault = Fault::None)
        : std::runtime_error(description.toStdString()),
          m_description(description), m_source(source), m_number(number), m_fault(fault)
    {
    }

    /// Another program kept the database locked for the whole command
    /// timeout: the program's words for it (CallPolicy.h keeps them).
    static DbError busy(const QString &source, int number = 0);

    /// The nurse stopped a wait: told as her own stop, nothing written
    /// (CallPolicy.h keeps the words).
    static DbError stopped(const QString &source, int number = 0);

    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }
    int number() const { return m_number; }
    bool raisedByProcedure() const { return m_number >= kRaisedByProcedure; }
    Fault fault() const { return m_fault; }
    /// What IT reads in the program log beside the nurse's words (for a
    /// log-on: which of no answer / refused / unknown host / wrong login,
    /// the SQLSTATE, the seconds waited); empty when there is nothing more.
    const QString &detail() const { return m_detail; }
    DbError &withDetail(const QString &detail)
    {
        m_detail = detail;
        return *this;
    }
    /// Whether the engine is known to have run the statement, with no
    /// transaction left open to undo it, before this lost connection took
    /// its answer: a COMMIT so answered was kept, and so was a statement
    /// that wrote alone.
    bool ranBeforeLost() const { return m_ranBeforeLost; }
    DbError &withRanBeforeLost()
    {
        m_ranBeforeLost = true;
        return *this;
    }

    /// The turn of the event loop in which a call gave up (or the nurse
    /// stopped its wait): its error and those of every call the same turn
    /// failed at once after it carry the turn's number, so that the nurse is
    /// told of the turn once (CallClock::firstTellOfItsTurn); 0 for any other
    /// error.
    quint64 turn() const { return m_turn; }
    DbError &inTurn(quint64 turn)
    {
        m_turn = turn;
        return *this;
    }

private:
    QString m_description;
    QString m_source;
    int m_number;
    Fault m_fault;
    QString m_detail;
    bool m_ranBeforeLost = false;
    quint64 m_turn = 0;
};

} // namespace db
