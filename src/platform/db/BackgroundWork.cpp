#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"

namespace db {

namespace {
// Per thread: the window's thread asks whether its own call is background
// work, while the background thread runs nothing else.
thread_local int g_backgroundDepth = 0;
} // namespace

BackgroundWork::BackgroundWork(Connection &connection) : m_clock(connection.m_clock)
{
    ++m_clock.m_backgroundDepth;
    ++g_backgroundDepth;
}

BackgroundWork::~BackgroundWork()
{
    --m_clock.m_backgroundDepth;
    --g_backgroundDepth;
}

bool inBackgroundWork()
{
    return g_backgroundDepth > 0;
}

} // namespace db
