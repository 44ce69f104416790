#pragma once

#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;

namespace ui {

/// Shows the nurse that the station is waiting for the database (another
/// program's lock, a long statement): past half a second, the busy pointer
/// and a line with the seconds waited over the window she works in, and the
/// windows paint themselves meanwhile. The line has a "Stop waiting" button
/// (Escape does the same): the statement is given up and nothing of it is
/// written.
///
/// While the line shows, what she types or clicks anywhere else is refused,
/// never kept for later: a click or a key given during a two-minute wait
/// would otherwise land when the database answers, on whatever the window
/// shows by then. The line says so and lights up when it refuses. Timers
/// wait for the answer as well. The line goes when the call ends, answered
/// or not.
///
/// The program makes one at its start; it is the observer of every
/// connection's waits while it lives.
class DatabaseWait final : public QObject, public db::WaitObserver
{
public:
    /// A wait shorter than this is not shown.
    static constexpr qint64 kShowAfterMs = 500;
    /// The windows are painted at most this often while the call waits.
    static constexpr qint64 kPaintEveryMs = 100;
    /// How long the line stays lit after it refused a key or a click.
    static constexpr qint64 kRefusalLitMs = 1500;

    DatabaseWait();
    ~DatabaseWait() override;
    DatabaseWait(const DatabaseWait &) = delete;
    DatabaseWait &operator=(const DatabaseWait &) = delete;

    void waiting(qint64 waitedMs, int timeoutSeconds) override;
    void waitEnded() override;
    bool stopAsked() const override { return m_stopAsked; }

    /// The line's text shown now; nullptr while no wait is shown.
    QLabel *line() const;
    /// The line's "Stop waiting" button; nullptr while no wait is shown.
    QPushButton *stopButton() const;
    /// Keys and clicks refused during the wait shown now (or the last one).
    int refusedInputs() const { return m_refused; }
    /// Called when a wait the nurse was shown ends: she was watching it, not
    /// idle (the idle lock counts from its end). Replaces any before.
    static void setWatchedWaitEnded(std::function<void()> hook);
    /// What the line says after `waitedMs` of a call that gives up after
    /// `timeoutSeconds` (0: never); `refused`: the nurse's input was refused.
    static QString lineText(qint64 waitedMs, int timeoutSeconds, bool refused = false);

    /// While this lives the wait shown is the log-on's: the line says the
    /// program is connecting to `server`, with the seconds and their bound.
    /// The log-on box's own `cancel` button (and Escape) abandons the
    /// attempt: the one Cancel the nurse sees, nearest to her; the line
    /// then has no button of its own. Without one, the line's button is
    /// "Cancel".
    class Connecting
    {
    public:
        explicit Connecting(const QString &server, QAbstractButton *cancel = nullptr);
        ~Connecting();
        Connecting(const Connecting &) = delete;
        Connecting &operator=(const Connecting &) = delete;

    private:
        QString m_before;
        QPointer<QAbstractButton> m_cancelBefore;
    };
    /// What the line says after `waitedMs` of a log-on to `server` that
    /// gives up after `timeoutSeconds` (0: never).
    static QString connectingText(const QString &server, qint64 waitedMs, int timeoutSeconds, bool refused = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void place();
    void show(qint64 waitedMs, int timeoutSeconds);
    bool onTheLine(const QObject *object) const;
    void refuse();
    void light(bool lit);
    void releaseInputWhenIdle();

    QPointer<QFrame> m_frame;
    QLabel *m_text = nullptr;
    QPushButton *m_stop = nullptr;
    bool m_pointerShown = false;
    bool m_filtering = false;      ///< the nurse's input is refused
    bool m_releasePending = false; ///< it is taken again once the event loop is idle
    QMetaObject::Connection m_release;
    bool m_stopAsked = false;
    bool m_lit = false;
    int m_refused = 0;
    qint64 m_waitedMs = 0;
    int m_timeoutSeconds = 0;
    QElapsedTimer m_lastPaint;
    QElapsedTimer m_lastRefusal;
};

} // namespace ui
