#include "support/FaultSeam.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/StatementHook.h"

#include <QElapsedTimer>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

namespace db {

namespace {

/// What the server's driver answers for each fault (its numbers and words).
DbError driverError(FaultKind kind, const QString &text)
{
    switch (kind) {
    case FaultKind::LockTimeout:
        return DbError::busy(text, 1222);
    case FaultKind::Deadlock:
        return DbError(QStringLiteral("Transaction (Process ID 57) was deadlocked on lock resources with another process and "
                                      "has been chosen as the deadlock victim. Rerun the transaction."),
                       text, DbError::kDeadlockVictim, DbError::Fault::DeadlockVictim);
    case FaultKind::DropConnection:
    case FaultKind::AnswerLost:
        break;
    }
    return DbError(QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]Communication link failure"), text, 10054,
                   DbError::Fault::ConnectionLost);
}

/// One connection's seam: the statements' tap and the fault planned.
class Seam final : public StatementHook
{
public:
    void sending(const QString &text) override
    {
        // The same text sent again before the one whose answer is to be
        // lost was answered: that one failed on the engine, with an answer
        // of its own.
        if (losing && *losing == text)
            losing.reset();
        if (tap)
            tap(text);
        if (!planned || --toFault > 0)
            return;
        const FaultKind kind = *planned;
        planned.reset();
        if (kind == FaultKind::AnswerLost) {
            losing = text;
            return;
        }
        throw driverError(kind, text);
    }

    void sent(const QString &text) override
    {
        // Statements a stand-in procedure runs inside this one are answered
        // first; the answer lost is this one's.
        if (!losing || *losing != text)
            return;
        losing.reset();
        throw driverError(FaultKind::AnswerLost, text);
    }

    std::function<void(const QString &)> tap;
    std::optional<FaultKind> planned;
    int toFault = 0;
    std::optional<QString> losing; ///< the statement running whose answer is lost
};

/// The seams by connection; a connection that no longer carries its seam
/// (a new one at the same place) starts with a fresh one.
Seam &seamOf(Connection &connection)
{
    static std::map<const Connection *, std::unique_ptr<Seam>> seams;
    std::unique_ptr<Seam> &seam = seams[&connection];
    if (!seam || connection.statementHook() != seam.get()) {
        seam = std::make_unique<Seam>();
        connection.setStatementHook(seam.get());
    }
    return *seam;
}

} // namespace

void planFault(Connection &connection, FaultKind kind, int atStatement)
{
    setPlannedFault(connection, kind, atStatement);
}

void setPlannedFault(Connection &connection, FaultKind kind, int atStatement)
{
    Seam &seam = seamOf(connection);
    seam.planned = atStatement > 0 ? std::optional<FaultKind>(kind) : std::nullopt;
    seam.toFault = atStatement;
    seam.losing.reset();
}

void setStatementTap(Connection &connection, std::function<void(const QString &)> tap)
{
    seamOf(connection).tap = std::move(tap);
}

void clearPlannedFault(Connection &connection)
{
    Seam &seam = seamOf(connection);
    seam.planned.reset();
    seam.losing.reset();
}

SentStatements::SentStatements(Connection &connection) : m_connection(connection)
{
    seamOf(m_connection).tap = [this](const QString &text) { m_texts << text; };
}

SentStatements::~SentStatements()
{
    seamOf(m_connection).tap = nullptr;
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
