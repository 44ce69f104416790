#pragma once

#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QLabel;

namespace ui {

/// Shows the nurse that the station is waiting for the database (another
/// program's lock, a long statement): past half a second, the busy pointer
/// and a line with the seconds waited over the window she works in, and the
/// windows paint themselves meanwhile. Her typing and clicks wait until the
/// database answers, so nothing she does re-enters the save that waits;
/// timers wait as well. The line goes when the call ends, answered or not.
///
/// The program makes one at its start; it is the observer of every
/// connection's waits while it lives.
class DatabaseWait final : public db::WaitObserver
{
public:
    /// A wait shorter than this is not shown.
    static constexpr qint64 kShowAfterMs = 500;
    /// The windows are painted at most this often while the call waits.
    static constexpr qint64 kPaintEveryMs = 100;

    DatabaseWait();
    ~DatabaseWait() override;
    DatabaseWait(const DatabaseWait &) = delete;
    DatabaseWait &operator=(const DatabaseWait &) = delete;

    void waiting(qint64 waitedMs, int timeoutSeconds) override;
    void waitEnded() override;

    /// The line shown now; nullptr while no wait is shown.
    QLabel *line() const;
    /// What the line says after `waitedMs` of a call that gives up after
    /// `timeoutSeconds` (0: never).
    static QString lineText(qint64 waitedMs, int timeoutSeconds);

private:
    void place();

    QPointer<QLabel> m_line;
    bool m_pointerShown = false;
    QElapsedTimer m_lastPaint;
};

} // namespace ui
