#include "platform/db/FaultSeam.h"

#include "platform/db/Connection.h"

#include <QElapsedTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace db {

void planFault(Connection &connection, FaultKind kind, int atStatement)
{
    connection.setPlannedFault(kind, atStatement);
}

void clearPlannedFault(Connection &connection)
{
    connection.setPlannedFault(FaultKind::DropConnection, 0);
}

SentStatements::SentStatements(Connection &connection) : m_connection(connection)
{
    m_connection.setStatementTap([this](const QString &text) { m_texts << text; });
}

SentStatements::~SentStatements()
{
    m_connection.setStatementTap(nullptr);
}

struct LockHolder::State
{
    std::mutex mutex;
    std::condition_variable changed;
    bool taken = false;
    bool answered = false;
    bool release = false;
    std::thread thread;
};

LockHolder::LockHolder(const QString &file, int milliseconds) : m_state(std::make_shared<State>())
{
    const QByteArray path = file.toUtf8();
    m_state->thread = std::thread([state = m_state, path, milliseconds] {
        sqlite3 *handle = nullptr;
        bool taken = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        if (taken) {
            // Another program's lock is waited for as such a program would:
            // long enough to get it behind a save that is finishing.
            sqlite3_busy_timeout(handle, 5000);
            taken = sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        std::unique_lock<std::mutex> lock(state->mutex);
        state->taken = taken;
        state->answered = true;
        state->changed.notify_all();
        // Held for the time asked, counted in short sleeps rather than one
        // timed wait: a timed wait on the monotonic clock sleeps past its end
        // when a test moves the clocks (the clock runs of the tests).
        if (taken) {
            QElapsedTimer held;
            held.start();
            while (!state->release && held.elapsed() < milliseconds) {
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                lock.lock();
            }
        }
        lock.unlock();
        if (taken)
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(handle);
    });
    std::unique_lock<std::mutex> lock(m_state->mutex);
    m_state->changed.wait(lock, [&] { return m_state->answered; });
}

LockHolder::~LockHolder()
{
    release();
}

bool LockHolder::holds() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->taken && !m_state->release;
}

void LockHolder::release()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->release = true;
        m_state->changed.notify_all();
    }
    // Gone when this returns: the next statement finds the file free.
    if (m_state->thread.joinable())
        m_state->thread.join();
}

} // namespace db
