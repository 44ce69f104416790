#pragma once

#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace testsupport {

/// How long the window's thread may keep a key or a step of its own: 100 ms,
/// what a nurse takes as at once. Under a sanitizer each step of the
/// window's own work costs a few times as much, so the bound there is
/// 300 ms: still far below the 1.5 s of background work that a held key
/// would show.
#if defined(STATION_ADDRESS_SANITIZER) || defined(STATION_THREAD_SANITIZER)
inline constexpr qint64 kAtOnceMs = 300;
#else
inline constexpr qint64 kAtOnceMs = 100;
#endif

/// Keys the nurse types every 150 ms into a box, each timed from the
/// moment it is sent until the box has it: whether anything held the
/// window's thread while she typed.
class TypedKeys : public QObject
{
public:
    explicit TypedKeys(QLineEdit &box) : m_box(box)
    {
        m_box.installEventFilter(this);
        m_typing.setInterval(150);
        QObject::connect(&m_typing, &QTimer::timeout, this, [this] {
            m_sent << QDateTime::currentMSecsSinceEpoch();
            QCoreApplication::postEvent(&m_box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        });
        m_typing.start();
    }
    void stop() { m_typing.stop(); }
    int sent() const { return int(m_sent.size()); }
    int delivered() const { return int(m_delays.size()); }
    qint64 longestDelay() const { return m_delays.isEmpty() ? 0 : *std::max_element(m_delays.begin(), m_delays.end()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_box && event->type() == QEvent::KeyPress && m_delays.size() < m_sent.size())
            m_delays << QDateTime::currentMSecsSinceEpoch() - m_sent.at(m_delays.size());
        return false;
    }

private:
    QLineEdit &m_box;
    QTimer m_typing;
    QList<qint64> m_sent;
    QList<qint64> m_delays;
};

} // namespace testsupport
