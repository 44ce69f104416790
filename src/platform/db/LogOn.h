#pragma once

#include <QElapsedTimer>

namespace db {

/// The nurse's log-on, while one lives on the window's thread: every call
/// of every connection inside it (readying the demo file, opening, the
/// check of her codes) waits on one clock, started here, within one bound
/// (`seconds`, 0: none), and is shown with them (CallClock.h). She watches
/// one wait that never passes its bound and never starts counting again,
/// whatever step it waits in; past the bound the step waiting gives up as
/// any call does at its own.
class LogOn
{
public:
    explicit LogOn(int seconds);
    ~LogOn();
    LogOn(const LogOn &) = delete;
    LogOn &operator=(const LogOn &) = delete;

    /// Work of the program's own inside the log-on (building the demo
    /// hospital) is no wait for the database: while one lives the log-on's
    /// clock stands still and its bound is not counted down; the calls of
    /// that work are bounded as their connection says.
    class Pause
    {
    public:
        Pause();
        ~Pause();
        Pause(const Pause &) = delete;
        Pause &operator=(const Pause &) = delete;

    private:
        LogOn *m_logOn;
    };

    /// The log-on that runs on this thread, paused or not; nullptr when none.
    static LogOn *running();
    /// Milliseconds it has waited so far, its pauses left out.
    qint64 waitedMs() const;
    /// Its bound in seconds (0: none).
    int seconds() const { return m_seconds; }
    bool paused() const { return m_pausedSince.isValid(); }
    /// The nurse stopped a wait of the log-on: she gave the whole of it up,
    /// and every later wait in it stops at once.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    QElapsedTimer m_clock;
    QElapsedTimer m_pausedSince; ///< runs while paused
    qint64 m_pausedMs = 0;
    int m_seconds;
    bool m_stopped = false;
    LogOn *m_before;
};

} // namespace db
