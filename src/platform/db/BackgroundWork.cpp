#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"

namespace db {

namespace {
// The window's thread is the only one that runs the program's calls.
int g_backgroundDepth = 0;
} // namespace

BackgroundWork::BackgroundWork(Connection &connection) : m_clock(connection.callClock())
{
    m_clock.enterBackground();
    ++g_backgroundDepth;
}

BackgroundWork::~BackgroundWork()
{
    m_clock.leaveBackground();
    --g_backgroundDepth;
}

bool inBackgroundWork()
{
    return g_backgroundDepth > 0;
}

} // namespace db
