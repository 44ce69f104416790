#include "platform/db/DriverThread.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <sql.h>

namespace db {

namespace {

/// One job handed over and what became of it.
struct Ticket
{
    std::function<void()> job;
    bool done = false;
    std::exception_ptr error;
};

/// The driver threads that run, and the signal that one ended.
std::mutex g_runningMutex;
std::condition_variable g_runningEnded;
int g_running = 0;

} // namespace

struct DriverThread::State
{
    std::mutex mutex;
    std::condition_variable jobs;  ///< a job was handed over, or the thread is to end
    std::condition_variable ended; ///< a job ended
    std::deque<std::shared_ptr<Ticket>> queue;
    bool stop = false;
    bool stuck = false;
    std::thread thread;
    std::thread::id id;

    /// The statement the driver runs now; held under its own lock, which
    /// the thread takes before it lets the statement go, so that a cancel
    /// never reaches a handle already freed.
    std::mutex statementMutex;
    void *statement = nullptr;
    quint64 statementRun = 0; ///< counts the runs: a kept statement's handle runs again

    void loop()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            jobs.wait(lock, [this] { return stop || !queue.empty(); });
            if (queue.empty())
                return;
            const std::shared_ptr<Ticket> ticket = queue.front();
            queue.pop_front();
            lock.unlock();
            std::exception_ptr error;
            try {
                ticket->job();
            } catch (...) {
                error = std::current_exception();
            }
            // The job (and what it captured) goes on this thread, before
            // the caller hears it ended.
            ticket->job = nullptr;
            lock.lock();
            ticket->error = error;
            ticket->done = true;
            ended.notify_all();
        }
    }
};

DriverThread::DriverThread() : m_state(std::make_shared<State>())
{
    // The thread keeps the state it shares alive for as long as it runs.
    {
        std::lock_guard<std::mutex> lock(g_runningMutex);
        ++g_running;
    }
    m_state->thread = std::thread([state = m_state] {
        state->loop();
        std::lock_guard<std::mutex> lock(g_runningMutex);
        --g_running;
        g_runningEnded.notify_all();
    });
    m_state->id = m_state->thread.get_id();
}

DriverThread::~DriverThread()
{
    if (!m_state)
        return;
    // The thread ends once its queue is empty; the last job (closing the
    // connection) has ended when the destructor runs, so it ends at once
    // and is waited for. A thread left to itself ends on its own.
    bool stuck = false;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
        stuck = m_state->stuck;
        m_state->jobs.notify_all();
    }
    if (!m_state->thread.joinable())
        return;
    if (isCurrent() || stuck)
        m_state->thread.detach();
    else
        m_state->thread.join();
}

bool DriverThread::isCurrent() const
{
    return std::this_thread::get_id() == m_state->id;
}

bool DriverThread::stuck() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->stuck;
}

void DriverThread::setRunningStatement(void *handle)
{
    std::lock_guard<std::mutex> lock(m_state->statementMutex);
    m_state->statement = handle;
    ++m_state->statementRun;
}

bool DriverThread::run(std::function<void()> job, const std::function<Wait(qint64)> &waiting)
{
    if (isCurrent()) {
        job();
        return true;
    }
    auto ticket = std::make_shared<Ticket>();
    ticket->job = std::move(job);
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->queue.push_back(ticket);
    m_state->jobs.notify_one();
    // Each slice is measured on the wall clock: its wait is the one a moved
    // clock (the tests' libfaketime) still ends in time, where a wait on the
    // monotonic clock's absolute deadline may never end. A slice lengthened
    // or shortened by a clock step only moves one look at the wait.
    const auto slice = std::chrono::milliseconds(kSliceMs);
    while (!m_state->ended.wait_until(lock, std::chrono::system_clock::now() + slice, [&] { return ticket->done; })) {
        lock.unlock();
        const Wait next = waiting ? waiting(clock.elapsed()) : Wait::Go;
        if (next == Wait::Cancel && !cancelled) {
            cancelled = true;
            // ODBC lets another thread cancel a statement that runs. The
            // cancel goes from a helper of its own: a driver manager that
            // serialises its calls would hold the waiting caller until the
            // statement ended, which is what the cancel is there to end.
            // It cancels the statement that ran when it was asked, never
            // one the next job began meanwhile.
            void *statement = nullptr;
            quint64 run = 0;
            {
                std::lock_guard<std::mutex> statementLock(m_state->statementMutex);
                statement = m_state->statement;
                run = m_state->statementRun;
            }
            if (statement) {
                std::thread([state = m_state, statement, run] {
                    std::lock_guard<std::mutex> statementLock(state->statementMutex);
                    if (state->statement == statement && state->statementRun == run)
                        SQLCancel(static_cast<SQLHANDLE>(statement));
                }).detach();
            }
        }
        lock.lock();
        if (next == Wait::GiveUp && !ticket->done) {
            m_state->stuck = true;
            return false;
        }
    }
    if (ticket->error)
        std::rethrow_exception(ticket->error);
    return true;
}

void *DriverThread::statementHandle(const QSqlQuery &query)
{
    // Qt's ODBC driver hands the statement's handle over as SQLHANDLE, a
    // void pointer (named so by older Qt versions).
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.isValid() && (qstrcmp(handle.typeName(), "SQLHANDLE") == 0 || qstrcmp(handle.typeName(), "void*") == 0))
        return *static_cast<void *const *>(handle.constData());
    return nullptr;
}

bool DriverThread::waitForLeftThreads(int ms)
{
    std::unique_lock<std::mutex> lock(g_runningMutex);
    // Measured in slices on the wall clock, as a job's wait is: a moved
    // clock (the tests' libfaketime) must not make it endless.
    for (int waited = 0; g_running > 0 && waited < ms; waited += kSliceMs)
        g_runningEnded.wait_until(lock, std::chrono::system_clock::now() + std::chrono::milliseconds(kSliceMs));
    return g_running == 0;
}

void DriverThread::leave(std::function<void()> last)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    auto ticket = std::make_shared<Ticket>();
    ticket->job = std::move(last);
    m_state->queue.push_back(ticket);
    m_state->stop = true;
    m_state->jobs.notify_one();
}

} // namespace db
