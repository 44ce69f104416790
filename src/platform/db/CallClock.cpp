#include "platform/db/CallClock.h"

#include "platform/db/LogOn.h"

#include <QAbstractEventDispatcher>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db {

namespace {

WaitObserver *g_waitObserver = nullptr;

/// The turns in which a call gave up, numbered from 1, and those the nurse
/// has been told of. Only the last few are kept: the errors of a turn are
/// told within it.
struct GaveUpTurns
{
    std::atomic<quint64> last{0};
    std::mutex lock;
    std::deque<quint64> told;
    static constexpr std::size_t kKept = 16;
};

GaveUpTurns &gaveUpTurns()
{
    static GaveUpTurns turns;
    return turns;
}

} // namespace

void setWaitObserver(WaitObserver *observer)
{
    g_waitObserver = observer;
}

CallClock::Scope::Scope(CallClock &clock, const QString &what) : m_clock(clock)
{
    // A call made while the wait is being shown (from a repaint, never
    // from the nurse's input) would run inside the waiting one.
    if (m_clock.m_inWaitObserver)
        throw DbError::busy(what);
    if (m_clock.m_callDepth == 0) {
        // One click waits once: after a call gave up at its bound, the
        // rest of the same turn of the event loop does not wait again.
        if (const std::optional<DbError> &gaveUp = m_clock.m_gaveUp)
            throw DbError(gaveUp->description(), what, gaveUp->number(), gaveUp->fault()).inTurn(gaveUp->turn());
        // A log-on she gave up in one of its steps goes no further, even
        // where that step let her stop pass (a statement prepared at the
        // opening is read again later).
        if (const LogOn *logOn = LogOn::running(); logOn && logOn->stopped() && !m_clock.inBackground())
            throw DbError::stopped(what);
        m_clock.m_stopped = false;
        m_clock.m_callClock.start();
    }
    ++m_clock.m_callDepth;
}

CallClock::Scope::~Scope()
{
    if (--m_clock.m_callDepth > 0)
        return;
    m_clock.m_callClock.invalidate();
    if (m_clock.m_waitShown) {
        m_clock.m_waitShown = false;
        if (g_waitObserver)
            g_waitObserver->waitEnded();
    }
}

qint64 CallClock::elapsed() const
{
    if (!m_callClock.isValid())
        return -1;
    // Inside the nurse's log-on every call counts from its start.
    const LogOn *logOn = LogOn::running();
    return logOn && !logOn->paused() && !inBackground() ? logOn->waitedMs() : m_callClock.elapsed();
}

qint64 CallClock::boundMs() const
{
    if (inBackground())
        return kBackgroundBoundMs;
    if (const LogOn *logOn = LogOn::running(); logOn && !logOn->paused())
        return qint64(logOn->seconds()) * 1000;
    // The log-on's wait is shown with the connection timeout: it is bounded
    // by it too, never by a longer one the nurse was not shown.
    if (m_opening && m_logOnTimeout > 0)
        return qint64(m_logOnTimeout) * 1000;
    return qint64(m_commandTimeout) * 1000;
}

bool CallClock::noteWaiting()
{
    if (m_stopped)
        return true;
    // Work the nurse did not ask for never shows its wait.
    if (!g_waitObserver || m_inWaitObserver || !m_callClock.isValid() || inBackground())
        return false;
    // A log-on she gave up in one of its steps is given up in all of them.
    LogOn *logOn = LogOn::running();
    if (logOn && logOn->stopped()) {
        m_stopped = true;
        return true;
    }
    m_waitShown = true;
    m_inWaitObserver = true;
    try {
        // A log-on shows its own clock and bound, whatever step it waits in.
        if (logOn)
            g_waitObserver->waiting(logOn->waitedMs(), logOn->seconds());
        else
            g_waitObserver->waiting(elapsed(), int(boundMs() / 1000));
        m_stopped = g_waitObserver->stopAsked();
        if (m_stopped && logOn)
            logOn->stop();
    } catch (...) {
        // Showing the wait must never end the statement that waits.
        qCWarning(lcSql) << "The wait for the database could not be shown";
    }
    m_inWaitObserver = false;
    return m_stopped;
}

CallClock::ThreadWait::ThreadWait(CallClock &clock, Waiting kind, int loginTimeoutSeconds)
    : m_clock(clock), m_kind(kind), m_logOnBoundMs(qint64(loginTimeoutSeconds) * 1000)
{
}

CallClock::WaitStep CallClock::ThreadWait::next(qint64 waitedMs)
{
    // The window waits for the thread: past half a second the nurse sees
    // the wait. The wait is bounded by the bound of the whole call even
    // where a driver ignores the server's query timeout: past it the
    // statement is cancelled, and a driver that does not end it then is
    // left to itself, the connection given up as lost and opened anew at
    // the next statement. Work the nurse did not ask for is cancelled at its
    // own short bound (the server's timeouts are the command timeout's),
    // and a wait the nurse stops is cancelled at once; both give up soon
    // after.
    const qint64 waited = qMax(waitedMs, m_clock.elapsed());
    const bool background = m_clock.inBackground();
    if (m_kind == Waiting::LogOn) {
        // A log-on cannot be cancelled: abandoned when the nurse stops it,
        // when the driver outlives its own login timeout, or, opening a
        // lost connection again for work she did not ask for, at that
        // work's bound.
        if (m_clock.noteWaiting())
            return WaitStep::GiveUp;
        const qint64 giveUpAt = background ? kBackgroundBoundMs : (m_logOnBoundMs > 0 ? m_logOnBoundMs + kGiveUpAfterCancelMs : 0);
        return giveUpAt > 0 && waited >= giveUpAt ? WaitStep::GiveUp : WaitStep::Go;
    }
    const bool bounded = m_kind == Waiting::Statement;
    if (m_clock.noteWaiting() && bounded) {
        if (m_stoppedAt < 0)
            m_stoppedAt = waited;
        if (waited >= m_stoppedAt + kGiveUpAfterStopMs)
            return WaitStep::GiveUp;
        m_cancelled = true;
        return WaitStep::Cancel;
    }
    const qint64 bound = m_clock.boundMs();
    if (!bounded || bound <= 0)
        return WaitStep::Go;
    const qint64 cancelAt = background ? bound : bound + kCancelAfterTimeoutMs;
    const qint64 giveUpAt = cancelAt + (background ? kGiveUpAfterStopMs : kGiveUpAfterCancelMs);
    if (waited >= giveUpAt)
        return WaitStep::GiveUp;
    if (waited >= cancelAt) {
        m_cancelled = true;
        return WaitStep::Cancel;
    }
    return WaitStep::Go;
}

void CallClock::noteGaveUp(DbError &error)
{
    // With no event loop running (a test, the start before the main
    // window) there is no turn to end: each call stands on its own. Work
    // the nurse did not ask for gives up early and leaves her clicks alone.
    const int level = QThread::currentThread()->loopLevel();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (level == 0 || !dispatcher || inBackground())
        return;
    error.inTurn(++gaveUpTurns().last);
    m_gaveUp = DbError(error.description(), error.source(), error.number(), error.fault()).inTurn(error.turn());
    m_gaveUpLevel = level;
    // The turn ends when the loop that ran the click (not a message box's
    // loop inside it) has nothing more to do and goes to sleep.
    m_turnWatch = std::make_unique<QObject>();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_turnWatch.get(), [this, connection] {
        if (QThread::currentThread()->loopLevel() > m_gaveUpLevel)
            return;
        QObject::disconnect(*connection);
        m_gaveUp.reset();
    });
}

bool CallClock::firstTellOfItsTurn(const DbError &error)
{
    if (error.turn() == 0)
        return true;
    GaveUpTurns &turns = gaveUpTurns();
    const std::lock_guard<std::mutex> guard(turns.lock);
    if (std::find(turns.told.cbegin(), turns.told.cend(), error.turn()) != turns.told.cend())
        return false;
    turns.told.push_back(error.turn());
    if (turns.told.size() > GaveUpTurns::kKept)
        turns.told.pop_front();
    return true;
}

} // namespace db
