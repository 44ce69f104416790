#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"

namespace db {

namespace {
// The window's thread is the only one that runs the program's calls.
int g_backgroundDepth = 0;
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
