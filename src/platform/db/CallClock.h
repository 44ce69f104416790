#pragma once

#include "platform/db/DbError.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace db {

/// Told while a call of the program waits for the database (another
/// program's lock, a long statement), so that the window can show the
/// nurse the wait and paint itself; the platform's interface installs one.
/// Called on the thread that waits, from inside the call: it must not use
/// the connection (a call it makes fails as busy) and must not deliver the
/// nurse's input.
class WaitObserver
{
public:
    virtual ~WaitObserver() = default;
    /// The call has waited `waitedMs` so far; it gives up at
    /// `timeoutSeconds` (0: no limit). Called again and again while it waits.
    virtual void waiting(qint64 waitedMs, int timeoutSeconds) = 0;
    /// The call that waited has ended, answered or not.
    virtual void waitEnded() = 0;
    /// Asked after each waiting(): true when the nurse asked to stop the
    /// wait. The statement is then cancelled and the call fails as at the
    /// timeout (DbError::Fault::Stopped, the same words), nothing written.
    virtual bool stopAsked() const { return false; }
};

/// Installs the one observer of every connection's waits (nullptr: none).
void setWaitObserver(WaitObserver *observer);

/// How long one call of the program may wait for its database, and who is
/// told of the wait. A connection owns one and hands it to its engine's
/// backend, which asks it while a statement waits (a lock, a long
/// statement, the driver's thread); it never asks the connection.
///
/// One call of the program (a statement, a procedure, a transaction's step,
/// the log-on) is one Scope: its clock bounds every wait inside it, the
/// calls it makes itself included, and a wait shown is ended with it.
class CallClock
{
public:
    CallClock() = default;
    CallClock(const CallClock &) = delete;
    CallClock &operator=(const CallClock &) = delete;

    /// Seconds to wait for the server when connecting / for one call (0: no
    /// limit).
    void setConnectionTimeout(int seconds) { m_logOnTimeout = seconds; }
    int connectionTimeout() const { return m_logOnTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }

    /// One call of the program. Raises DbError when the call may not wait
    /// at all: one made while a wait is being shown (busy), or one after a
    /// call of the same turn of the event loop gave up at its bound.
    class Scope
    {
    public:
        Scope(CallClock &clock, const QString &what);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        bool outermost() const { return m_clock.m_callDepth == 1; }

    private:
        CallClock &m_clock;
    };

    /// Milliseconds since the program's call that runs now began (-1
    /// between calls): every wait inside one call shares the command timeout.
    qint64 elapsed() const;
    /// How long the call that runs now may wait in all, in milliseconds
    /// (0: no limit): the command timeout, or the short bound of work the
    /// nurse did not ask for (BackgroundWork.h).
    qint64 boundMs() const;
    /// A wait for the database inside a call (a lock, a long statement):
    /// the wait observer is told, unless the call is background work.
    /// Answers true when the wait is to stop (the nurse asked): the waiting
    /// statement is then cancelled.
    bool noteWaiting();
    /// Whether the nurse stopped the wait of the call that runs now.
    bool stopped() const { return m_stopped; }
    /// Whether background work (BackgroundWork.h) runs on this clock.
    bool inBackground() const { return m_backgroundDepth > 0; }
    /// How long one call of work the nurse did not ask for may wait, in all.
    static constexpr qint64 kBackgroundBoundMs = 1500;
    /// Work the nurse did not ask for runs on this clock while entered
    /// (BackgroundWork.h); entries nest.
    void enterBackground() { ++m_backgroundDepth; }
    void leaveBackground() { --m_backgroundDepth; }
    /// The log-on runs: its wait is told with the connection timeout.
    void setOpening(bool opening) { m_opening = opening; }

    /// How a job on the connection's own thread is waited for.
    enum class Waiting {
        Statement, ///< cut off past the call's bound; cancelled when the nurse stops it
        LogOn,     ///< abandoned when the nurse stops it, or past the login timeout and a grace
        Unbounded, ///< waited for to its end (closing)
    };
    /// What a wait on the connection's own thread does next.
    enum class WaitStep {
        Go,     ///< wait on
        Cancel, ///< cancel the statement, and wait for it to end
        GiveUp, ///< leave the job to its thread: the connection is given up
    };
    /// How long past the command timeout a statement on the driver thread
    /// runs before it is cancelled (the server's own timeouts answer first),
    /// and how long a cancelled statement (or a log-on past its login
    /// timeout) is waited for before the connection is given up as lost.
    static constexpr qint64 kCancelAfterTimeoutMs = 1000;
    static constexpr qint64 kGiveUpAfterCancelMs = 2000;
    /// How long a statement cancelled because the nurse stopped the wait
    /// (or background work reached its bound) is waited for.
    static constexpr qint64 kGiveUpAfterStopMs = 400;

    /// One wait for a job on the connection's own thread, asked at each
    /// beat what it does next: every bound of such a wait is written here.
    class ThreadWait
    {
    public:
        /// `loginTimeoutSeconds`: the log-on's own bound (LogOn only).
        ThreadWait(CallClock &clock, Waiting kind, int loginTimeoutSeconds = 0);
        /// After `waitedMs` on the thread (or longer, by the call's clock).
        WaitStep next(qint64 waitedMs);
        /// Whether the statement was cancelled (the nurse's stop, the bound).
        bool cancelled() const { return m_cancelled; }

    private:
        CallClock &m_clock;
        const Waiting m_kind;
        const qint64 m_logOnBoundMs;
        qint64 m_stoppedAt = -1;
        bool m_cancelled = false;
    };

    /// The call gave up at its bound (or was stopped): the rest of the
    /// click's turn of the event loop does not wait again (see Scope), and
    /// its errors carry the turn's number (given `error` here).
    void noteGaveUp(DbError &error);
    /// Whether the nurse is to hear of `error` now. A turn that gave up ends
    /// every read of the rest of her click the same way, and she hears of
    /// it once: the first error of the turn asked answers true and marks
    /// the turn told, the others false. Any other error: true.
    static bool firstTellOfItsTurn(const DbError &error);
    /// Forgets a give-up (the connection closed).
    void clearGaveUp() { m_gaveUp.reset(); }

private:
    int m_logOnTimeout = 15;
    int m_commandTimeout = 30;
    int m_callDepth = 0;
    QElapsedTimer m_callClock;   ///< runs while a call of the program runs
    bool m_waitShown = false;    ///< the observer was told of this call's wait
    bool m_inWaitObserver = false;
    bool m_stopped = false;      ///< the nurse stopped this call's wait
    bool m_opening = false;      ///< the log-on runs (its wait is bounded by the connection timeout)
    int m_backgroundDepth = 0;
    /// A call of the program gave up at its bound (or was stopped) in this
    /// turn of the event loop: every further call fails at once the same
    /// way until the loop at `m_gaveUpLevel` turns again.
    std::optional<DbError> m_gaveUp;
    int m_gaveUpLevel = 0;
    std::unique_ptr<QObject> m_turnWatch;
};

} // namespace db
