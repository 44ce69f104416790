#pragma once

#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>

class QSqlQuery;

namespace db {

/// The thread that owns a connection's Qt driver on the road to the
/// hospital's server (QODBC). Qt lets a connection be used only on the
/// thread that opened it, and the ODBC driver blocks its caller until the
/// server answers: run on the window's thread, a statement that waits for
/// another session's lock would freeze the window. Every Qt call of the
/// connection (opening, preparing, binding, running, reading results,
/// closing) is handed to this thread; the calling thread waits for the
/// answer and, while it waits, shows the nurse the wait.
///
/// One job at a time, in the order handed over: one wake of the thread per
/// job, and one of the caller when it is done.
class DriverThread
{
public:
    DriverThread();
    /// Lets the last job end and the thread with it.
    ~DriverThread();
    DriverThread(const DriverThread &) = delete;
    DriverThread &operator=(const DriverThread &) = delete;

    /// Whether the caller is this thread (a job that hands over a job of
    /// its own runs it at once).
    bool isCurrent() const;

    /// What the waiting caller is told while a job runs.
    enum class Wait {
        Go,     ///< keep waiting
        Cancel, ///< cancel the statement that runs, and keep waiting for the job to end
        GiveUp, ///< stop waiting: the job runs on to its end unseen, the thread is stuck
    };

    /// Runs `job` on the thread and waits for it to end; an exception the
    /// job raises reaches the caller as it was raised. While the job lasts,
    /// `waiting` is called every few hundredths of a second with the
    /// milliseconds waited and answers how to go on. Answers false when
    /// the caller gave up (the job's outcome is then never seen).
    bool run(std::function<void()> job, const std::function<Wait(qint64 waitedMs)> &waiting);

    /// Whether a job was given up on and still runs: no job may be handed
    /// over any more.
    bool stuck() const;

    /// The ODBC statement handle that runs now (nullptr: none), so that
    /// the waiting caller can cancel it; called on this thread around the
    /// driver's calls that may wait.
    void setRunningStatement(void *handle);

    /// Hands the thread over to itself: it ends once the job it is stuck in
    /// ends and `last` has run (on it). For a backend whose thread is stuck.
    void leave(std::function<void()> last);

    /// The ODBC statement handle of a prepared query of Qt's ODBC driver
    /// (nullptr for another driver's).
    static void *statementHandle(const QSqlQuery &query);

    /// Waits at most `ms` for every driver thread left to itself (one still
    /// in a statement or a log-on given up on) to end; answers whether none
    /// runs any more. The program's end asks it before its application
    /// object and the driver's libraries go: a thread still inside the
    /// driver then would run on in freed memory.
    static bool waitForLeftThreads(int ms);

    /// Milliseconds the caller sleeps between looks at a job that runs.
    static constexpr int kSliceMs = 25;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace db
