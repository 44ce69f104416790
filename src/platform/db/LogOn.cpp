#include "platform/db/LogOn.h"

#include <QtGlobal>

namespace db {

namespace {

/// The log-on that runs on this thread (the window's), if any.
thread_local LogOn *t_logOn = nullptr;

} // namespace

LogOn::LogOn(int seconds) : m_seconds(qMax(0, seconds)), m_before(t_logOn)
{
    m_clock.start();
    t_logOn = this;
}

LogOn::~LogOn()
{
    t_logOn = m_before;
}

LogOn *LogOn::running()
{
    return t_logOn;
}

qint64 LogOn::waitedMs() const
{
    return m_clock.elapsed() - m_pausedMs - (m_pausedSince.isValid() ? m_pausedSince.elapsed() : 0);
}

LogOn::Pause::Pause() : m_logOn(t_logOn)
{
    if (m_logOn && !m_logOn->m_pausedSince.isValid())
        m_logOn->m_pausedSince.start();
    else
        m_logOn = nullptr; // not in a log-on, or paused already
}

LogOn::Pause::~Pause()
{
    if (!m_logOn)
        return;
    m_logOn->m_pausedMs += m_logOn->m_pausedSince.elapsed();
    m_logOn->m_pausedSince.invalidate();
}

} // namespace db
