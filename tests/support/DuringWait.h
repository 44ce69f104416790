#pragma once

#include "platform/ui/DatabaseWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

namespace testsupport {

/// Acts as the nurse would while the station waits for the database: once
/// the waiting line shows, `act` runs (from inside the wait, where the
/// windows take their events). Timers wait with the call; an event posted
/// to this object does not.
///
///     testsupport::DuringWait during(wait, [&] { QTest::keyClicks(box, "777"); });
///     save();
///     EXPECT_TRUE(during.acted());
class DuringWait : public QObject
{
public:
    DuringWait(ui::DatabaseWait &wait, std::function<void()> act) : m_wait(wait), m_act(std::move(act))
    {
        QCoreApplication::postEvent(this, new QEvent(kLook));
    }

    bool acted() const { return m_acted; }
    /// The texts the line showed from the moment it first showed.
    const QStringList &lines() const { return m_lines; }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != kLook)
            return QObject::event(event);
        if (QLabel *line = m_wait.line()) {
            m_lines << line->text();
            if (!m_acted) {
                m_acted = true;
                m_act();
            }
        }
        // Looks again at the next turn of the wait, for the line's texts.
        if (m_looks++ < 2000)
            QCoreApplication::postEvent(this, new QEvent(kLook));
        return true;
    }

private:
    static constexpr QEvent::Type kLook = QEvent::Type(QEvent::User + 417);
    ui::DatabaseWait &m_wait;
    std::function<void()> m_act;
    bool m_acted = false;
    int m_looks = 0;
    QStringList m_lines;
};

/// Lets the event loop run until it has nothing left to do, as it does
/// between the nurse's clicks: what she gave during a wait is refused until
/// then.
inline void letTheEventLoopIdle()
{
    QEventLoop loop;
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Runs each step from a turn of an event loop of its own, as the nurse's
/// clicks come one after the other from the program's loop: what a step's
/// click gave up on is over before the next step.
inline void stepsFromTheEventLoop(const std::vector<std::function<void()>> &steps)
{
    QEventLoop loop;
    std::size_t next = 0;
    std::function<void()> runNext = [&] {
        if (next == steps.size()) {
            loop.quit();
            return;
        }
        steps[next++]();
        // A short pause, so that the loop goes to sleep between steps.
        QTimer::singleShot(20, &loop, runNext);
    };
    QTimer::singleShot(0, &loop, runNext);
    loop.exec();
}

} // namespace testsupport
